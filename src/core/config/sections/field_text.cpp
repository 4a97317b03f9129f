/*
 * Converts between the editor's UTF-8 texts and fixed-width Windows-1251 fields. Encoding cuts at
 * the first 0x00 or at the width, and adds one terminator when there is room. Decoding reads an
 * all-0xFF field as empty and stops at the first 0x00.
 */
#include "config/sections/field_text.h"

#include <algorithm>
#include <cstdint>

#include "config/cp1251.h"

namespace karvelon {

Bytes textBytes(std::string_view utf8, std::size_t width) {
    Bytes text = toCp1251(utf8);
    return text.substr(0, std::min(text.find('\0'), width));
}

// For a 4-byte field, a 6-byte text gives 4 bytes and no terminator; a 2-byte text gives 3 bytes.
Bytes textFieldBytes(std::string_view utf8, std::size_t width) {
    Bytes text = textBytes(utf8, width);
    if (text.size() < width) text += '\0';
    return text;
}

bool isErasedField(BytesView value, std::size_t width) {
    if (width == 0 || value.size() < width) return false;
    value = value.substr(0, width);
    return std::all_of(value.begin(), value.end(), [](char c) { return static_cast<std::uint8_t>(c) == 0xFF; });
}

std::string textFromField(BytesView value, std::size_t width) {
    if (isErasedField(value, width)) return {};
    return fromCp1251(value.substr(0, value.find('\0')));
}

}  // namespace karvelon
