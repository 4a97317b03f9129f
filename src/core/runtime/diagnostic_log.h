#pragma once
#include <cstddef>
#include <deque>
#include <string>

namespace karvelon {

// The hidden diagnostic log (`Memo1`): every received packet and a few framing notes are
// appended to it. Nobody reads it during a session, so it keeps only the newest lines: a
// connection left open for days must not eat memory.
class DiagnosticLog {
public:
    static constexpr std::size_t kDefaultMaxLines = 10000;

    explicit DiagnosticLog(std::size_t maxLines = kDefaultMaxLines);

    // One UTF-8 line; the oldest line goes once the log is full.
    void append(std::string line);
    void clear();

    const std::deque<std::string>& lines() const { return lines_; }
    std::size_t maxLines() const { return maxLines_; }
    // How many old lines have been let go since the last clear.
    std::size_t droppedLines() const { return dropped_; }
    // The lines joined by "\r\n", as the hidden text shows them.
    std::string text() const;

private:
    std::size_t maxLines_;
    std::deque<std::string> lines_;
    std::size_t dropped_ = 0;
};

}  // namespace karvelon
