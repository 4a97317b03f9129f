/*
 * Keeps a bounded run of log lines, drops and counts the oldest, and joins the rest for display.
 */
#include "runtime/diagnostic_log.h"

#include <algorithm>

namespace karvelon {

// A limit of 0 becomes 1, so the newest line is always kept.
DiagnosticLog::DiagnosticLog(std::size_t maxLines) : maxLines_(std::max<std::size_t>(maxLines, 1)) {}

void DiagnosticLog::append(std::string line) {
    lines_.push_back(std::move(line));
    while (lines_.size() > maxLines_) {
        lines_.pop_front();
        ++dropped_;
    }
}

void DiagnosticLog::clear() {
    lines_.clear();
    dropped_ = 0;
}

std::string DiagnosticLog::text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Separators go only between lines, so an empty log gives empty text.
        if (i > 0) out += "\r\n";
        out += lines_[i];
    }
    return out;
}

}  // namespace karvelon
