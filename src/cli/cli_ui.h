#pragma once
#include <iosfwd>
#include <string>

#include "runtime/ui.h"

namespace karvelon::cli {

// The person at the screen, as a shell sees it: every message and question goes to stderr,
// and questions are answered by policy instead of by hand. Without --force the answer is the
// one that stops the operation, so that a script never writes a configuration someone would
// have been asked about; with --force it is the one that goes on.
class CliUi final : public Ui {
public:
    CliUi(bool force, std::ostream& err);

    void ShowMessage_MY(const std::string& text, int wait) override;
    void closeMessage() override {}
    Answer ask(DialogKind kind, const std::string& text, const std::vector<Answer>& buttons) override;
    // There is nobody to pick a file: every path comes from the command line.
    std::optional<std::string> chooseFile(const FileChoice&) override { return std::nullopt; }

    // True once a question was answered so that the operation stops.
    bool stopped() const { return stopped_; }

    // From now on, without --force, the person at the terminal answers: a question with a
    // choice takes a line from `in` ("да", "y", "ok" go on; anything else, or the end of the
    // input, stops), and a message with one button waits for Enter. For operations that need
    // someone at the controller (the loader jumper).
    void askOn(std::istream& in) { in_ = &in; }

private:
    void print(const std::string& text);

    Answer askTerminal(const std::vector<Answer>& buttons, Answer goOn, Answer stop);

    bool force_;
    std::ostream& err_;
    std::istream* in_ = nullptr;
    bool stopped_ = false;
};

}  // namespace karvelon::cli
