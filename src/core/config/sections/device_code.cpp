/*
 * Converts device codes between the editor's hexadecimal digits and field bytes.
 * codeBytesFromDigits checks a typed code before it is encoded, and codeFieldBytes lays the code
 * into its field. codeDigitsFromField and capturedCodeDigits turn bytes from a read, a file or a
 * capture back into digits.
 */
#include "config/sections/device_code.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "config/conversions.h"
#include "config/sections/field_text.h"

namespace karvelon {

std::optional<Bytes> codeBytesFromDigits(EncodeContext& ctx, std::string_view digits, std::size_t width,
                                         const CodeRefusalTexts& refusal) {
    if (digits.empty() || digits == std::string_view("\0", 1)) return Bytes{};
    const auto refuse = [&ctx](const std::string& text) -> std::optional<Bytes> {
        ctx.ui().ShowMessage_MY(text, 1);
        ctx.fail();
        return std::nullopt;
    };
    // Length is checked only in a write. With width 8, 16 digits are needed and 15 are refused,
    // while a listing or file pass lets the shorter code through.
    if (ctx.writing() && digits.size() < 2 * width) return refuse(refusal.tooShort);
    auto bytes = HexToBytes(digits);
    if (!bytes) return refuse(refusal.notHexadecimal);
    // Excess digits are cut off: 18 digits at width 8 give 9 bytes, which are trimmed to 8.
    bytes->resize(std::min(bytes->size(), width));
    return bytes;
}

Bytes codeFieldBytes(BytesView code, std::size_t width) {
    Bytes field(code.substr(0, width));
    if (field.size() < width) field += '\0';
    return field;
}

std::string codeDigitsFromField(BytesView value, std::size_t width) {
    value = value.substr(0, width);
    if (isErasedField(value, width)) return {};
    // With width 8, a 0x00 followed by seven 0xFF bytes is the written form of an empty code.
    if (value.size() == width && value.front() == '\0' && isErasedField(value.substr(1), width - 1)) return {};
    // For example, the file value 12 34 56 00 at width 8 drops its terminator and gives "123456".
    if (value.size() < width && !value.empty() && value.back() == '\0') value.remove_suffix(1);
    return BytesToHex(value);
}

std::string capturedCodeDigits(std::string_view text, std::size_t width) {
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](char c) { return c != ' '; });
    // With width 6, "01 23 45 67 89 AB" leaves 12 digits and is kept; 11 or 13 digits give the
    // empty code.
    return digits.size() == 2 * width ? digits : std::string{};
}

}  // namespace karvelon
