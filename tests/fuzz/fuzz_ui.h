#pragma once
#include <string>

#include "runtime/ui.h"

namespace karvelon::fuzz {

// Nobody watches a fuzzer: messages are dropped, and questions get the answer that lets the
// operation go on, so that the deepest paths are reached.
class GoOnUi final : public Ui {
public:
    void ShowMessage_MY(const std::string&, int) override {}
    void closeMessage() override {}
    Answer ask(DialogKind, const std::string& text, const std::vector<Answer>& buttons) override {
        if (buttons.empty()) return Answer::Ok;
        const Answer goOn = text.find("Отменить") != std::string::npos ? Answer::No : Answer::Yes;
        for (Answer a : buttons)
            if (a == goOn) return a;
        return buttons.front();
    }
    std::optional<std::string> chooseFile(const FileChoice&) override { return std::nullopt; }
};

}  // namespace karvelon::fuzz
