/*
 * Answers the core's messages and questions on a terminal stream, printing each text with CR LF
 * reduced to LF. For a question, the "go on" and "stop" answers are chosen from the question's
 * wording and the offered buttons. The answer is read from the terminal once askOn has supplied an
 * input and --force is off; otherwise it is chosen by policy. On either route, a question with two
 * or more buttons that ends on the stop answer sets stopped_.
 */
#include "cli_ui.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>

namespace karvelon::cli {
namespace {

bool offers(const std::vector<Answer>& buttons, Answer a) {
    return std::find(buttons.begin(), buttons.end(), a) != buttons.end();
}

const char* label(Answer a) {
    switch (a) {
        case Answer::Ok: return "OK";
        case Answer::Yes: return "Да";
        case Answer::No: return "Нет";
        case Answer::Cancel: return "Отмена";
    }
    // Reached only for a value outside the listed cases.
    return "";
}

// The device's questions come in two shapes: "... Отменить запись?", where Yes stops, and
// "... Продолжить?" (or any other), where Yes goes on.
bool yesStops(const std::string& question) { return question.find("Отменить") != std::string::npos; }

// An answer typed at the terminal that means "go on".
bool goesOn(const std::string& line) {
    std::string word;
    for (char c : line)
        if (!std::isspace(static_cast<unsigned char>(c))) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Whitespace anywhere in the line is dropped before comparing, so " y e s " counts as "yes".
    return word == "y" || word == "yes" || word == "ok" || word == "да" || word == "Да" || word == "д";
}

}  // namespace

CliUi::CliUi(bool force, std::ostream& err) : force_(force), err_(err) {}

void CliUi::print(const std::string& text) {
    // The device's texts break lines with CR LF; a terminal wants LF alone.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb" prints as "a\nb", while a lone CR
        // is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    err_ << out << '\n';
}

// The wait argument is ignored. An empty text prints nothing, not even a blank line.
void CliUi::ShowMessage_MY(const std::string& text, int) {
    if (!text.empty()) print(text);
}

Answer CliUi::askTerminal(const std::vector<Answer>& buttons, Answer goOn, Answer stop) {
    std::string line;
    // With fewer than two buttons there is nothing to choose. Enter only paces the person:
    // whatever is typed, or at the end of input, the single button is returned (Ok when the list
    // is empty).
    if (buttons.size() < 2) {
        const Answer only = buttons.empty() ? Answer::Ok : buttons.front();
        err_ << "[Enter: " << label(only) << "] " << std::flush;
        std::getline(*in_, line);
        return only;
    }
    err_ << "[" << label(goOn) << ": да / " << label(stop) << ": нет] " << std::flush;
    // A failed read, such as the end of input, counts as not going on, so it stops.
    const bool go = std::getline(*in_, line) && goesOn(line);
    if (!go) stopped_ = true;
    return go ? goOn : stop;
}

Answer CliUi::ask(DialogKind, const std::string& text, const std::vector<Answer>& buttons) {
    print(text);
    const bool yesIsStop = yesStops(text);
    // With Yes/No, "Отменить запись?" gives stop = Yes and goOn = No, while "Продолжить?" gives
    // stop = No and goOn = Yes. With Ok/Cancel, the second becomes stop = Cancel and goOn = Ok.
    Answer stop = yesIsStop ? Answer::Yes : (offers(buttons, Answer::Cancel) ? Answer::Cancel : Answer::No);
    Answer goOn = yesIsStop ? Answer::No : (offers(buttons, Answer::Yes) ? Answer::Yes : Answer::Ok);
    if (in_ != nullptr && !force_) return askTerminal(buttons, goOn, stop);
    if (buttons.size() < 2) {
        const Answer only = buttons.empty() ? Answer::Ok : buttons.front();
        err_ << "-> " << label(only) << '\n';
        return only;
    }
    Answer chosen = force_ ? goOn : stop;
    // An answer not among the buttons falls back to the first button; stopped_ is then set only if
    // that button equals stop.
    if (!offers(buttons, chosen)) chosen = buttons.front();
    if (chosen == stop) stopped_ = true;
    err_ << "-> " << label(chosen) << (force_ ? " (--force)" : " (без --force операция прерывается)") << '\n';
    return chosen;
}

}  // namespace karvelon::cli
