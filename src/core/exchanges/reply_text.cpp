/*
 * Byte-level helpers for reading device replies; each returns a new string or a flag.
 */
#include "exchanges/reply_text.h"

#include <algorithm>

namespace karvelon {

Bytes trimmed(BytesView text) {
    // The unsigned cast keeps Windows-1251 letters, which are negative as char, from counting as
    // blanks.
    auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isSpace(text[first])) ++first;
    while (last > first && isSpace(text[last - 1])) --last;
    return Bytes(text.substr(first, last - first));
}

Bytes withoutBlanks(BytesView text) {
    Bytes out(text);
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

std::optional<Bytes> after(BytesView text, BytesView marker) {
    const std::size_t at = text.find(marker);
    // An empty marker matches at the start and returns the whole text.
    if (at == BytesView::npos) return std::nullopt;
    return Bytes(text.substr(at + marker.size()));
}

}  // namespace karvelon
