#pragma once
#include <deque>
#include <string>
#include <vector>

#include "runtime/ui.h"

namespace karvelon::test {

// A Ui for tests: records every text shown or asked, and answers questions from a script
// (or with a default answer once the script is used up).
class ScriptedUi : public Ui {
public:
    struct Shown {
        std::string text;
        int wait = 0;  // message panel: 0 or 1; dialogs: -1
    };

    void ShowMessage_MY(const std::string& text, int wait) override;
    void closeMessage() override { panelOpen = false; }
    Answer ask(DialogKind kind, const std::string& text, const std::vector<Answer>& buttons) override;
    std::optional<std::string> chooseFile(const FileChoice& choice) override;

    // Answers for the next questions, in order.
    std::deque<Answer> answers;
    // Answer once `answers` is empty: the first button offered when unset.
    std::optional<Answer> defaultAnswer;
    // File names for the next file choices (nullopt: cancelled).
    std::deque<std::optional<std::string>> files;

    std::vector<Shown> shown;           // every message and dialog text, in order
    std::vector<std::string> questions; // texts of ask() only
    bool panelOpen = false;

    // All texts joined by newlines, for readable failure output.
    std::string transcript() const;
    bool saw(const std::string& text) const;
};

}  // namespace karvelon::test
