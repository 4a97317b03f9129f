/*
 * Implements the test Ui by recording and replaying. Every message and question is appended to
 * `shown` in call order, and questions also to `questions`. Answers and file names are taken from
 * the front of their queues, so a test fills them before the code under test asks.
 */
#include "support/scripted_ui.h"

#include <algorithm>

namespace karvelon::test {

// Empty text only closes the panel and is not recorded. The panel stays open only for a wait of 0.
void ScriptedUi::ShowMessage_MY(const std::string& text, int wait) {
    if (text.empty()) {
        panelOpen = false;
        return;
    }
    panelOpen = wait == 0;
    shown.push_back({text, wait});
}

Answer ScriptedUi::ask(DialogKind, const std::string& text, const std::vector<Answer>& buttons) {
    shown.push_back({text, -1});
    questions.push_back(text);
    if (!answers.empty()) {
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // Order of answers: the scripted one, then `defaultAnswer`, then the first button offered,
    // then Ok when no buttons were given.
    if (defaultAnswer) return *defaultAnswer;
    return buttons.empty() ? Answer::Ok : buttons.front();
}

// An empty queue and a queued nullopt both read as a cancelled choice.
std::optional<std::string> ScriptedUi::chooseFile(const FileChoice&) {
    if (files.empty()) return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
}

std::string ScriptedUi::transcript() const {
    std::string all;
    for (const auto& s : shown) all += s.text + "\n";
    return all;
}

bool ScriptedUi::saw(const std::string& text) const {
    return std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.text == text; });
}

}  // namespace karvelon::test
