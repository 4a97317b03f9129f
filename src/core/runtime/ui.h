#pragma once
#include <optional>
#include <string>
#include <vector>

namespace karvelon {

// Answers of the system's dialogs.
enum class Answer { Ok, Yes, No, Cancel };

// The look of a modal dialog; the text and buttons are what matters to the core.
enum class DialogKind { Information, Confirmation, Warning, Error };

struct FileChoice {
    bool save = false;                // a save dialog (else open)
    std::string title;                // UTF-8
    std::string filter;               // e.g. "Конфигурация (*.txt)"
    std::string suggestedName;
};

// Everything the core says to, or asks of, the person at the screen. Texts are UTF-8.
// The window shows them in the message panel and dialogs, the command line prints them,
// tests script the answers and record every text.
class Ui {
public:
    virtual ~Ui() = default;

    // The in-window message panel, titled "Внимание", with its "Закрыть" button.
    // wait 0 shows it and returns; wait 1 returns only when the user has closed it (events
    // keep running meanwhile). An empty text takes the panel down.
    virtual void ShowMessage_MY(const std::string& text, int wait) = 0;
    // The panel's "Закрыть": takes the notice down.
    virtual void closeMessage() = 0;

    // A modal dialog with the given buttons; returns the one pressed.
    virtual Answer ask(DialogKind kind, const std::string& text, const std::vector<Answer>& buttons) = 0;

    // A modal information dialog with one OK button.
    virtual void inform(const std::string& text) { ask(DialogKind::Information, text, {Answer::Ok}); }

    // The platform's open or save dialog; nullopt when cancelled.
    virtual std::optional<std::string> chooseFile(const FileChoice& choice) = 0;
};

}  // namespace karvelon
