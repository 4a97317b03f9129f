/*
 * Formats and parses the "@WRBF" write lines and "@RDBF" read lines of byte lines, using four hex
 * digits for the address and two for the value. For example, address high 0x12, low 0x00 and value
 * 0x01 give "@WRBF 0X1200 0X01" and "@RDBF 0X1200". parseWriteLine reads the same fixed character
 * positions back.
 */
#include "config/byte_lines.h"

#include "config/conversions.h"

#include <cstdio>

namespace karvelon {
namespace {

std::string hex2(std::uint8_t b) {
    // Two hex digits plus the terminating zero fill the three chars.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

bool readHex(const std::string& text, std::size_t pos, std::size_t count, unsigned& out) {
    // A line too short for the field, such as "@WRBF 0X12", is refused before any digit is read.
    if (pos + count > text.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0) return false;
        out = out * 16 + static_cast<unsigned>(d);
    }
    return true;
}

}  // namespace

bool ByteLineList::append(ByteLine line) {
    if (lines_.size() >= kMaxLines) return false;
    lines_.push_back(std::move(line));
    return true;
}

std::string MakeWriteLine(int kind, std::uint8_t addressHigh, std::uint8_t addressLow, BytesView value,
                          ExchangeMode mode) {
    if (kind != 2 || value.empty()) return {};
    const auto first = static_cast<std::uint8_t>(value[0]);
    if (value.size() == 1 && first == 0xFF && mode == mode::Writing) return {};
    // Only the value's first byte goes into the line, whatever the value's length.
    return "@WRBF 0X" + hex2(addressHigh) + hex2(addressLow) + " 0X" + hex2(first);
}

std::string MakeReadLine(std::uint8_t addressHigh, std::uint8_t addressLow) {
    return "@RDBF 0X" + hex2(addressHigh) + hex2(addressLow);
}

bool parseWriteLine(const std::string& line, std::uint16_t& address, std::uint8_t& value) {
    if (line.rfind("@WRBF", 0) != 0) return false;
    unsigned a = 0, v = 0;
    // Characters 9..12 (1-based) hold the address, 16..17 the value.
    if (!readHex(line, 8, 4, a) || !readHex(line, 15, 2, v)) return false;
    address = static_cast<std::uint16_t>(a);
    value = static_cast<std::uint8_t>(v);
    return true;
}

std::string readLineAddressText(const std::string& readLine) {
    // For "@RDBF 0X1200" (12 chars) this gives "1200"; any shorter line gives "".
    return readLine.size() >= 12 ? readLine.substr(8, 4) : std::string{};
}

}  // namespace karvelon
