#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/encode_context.h"
#include "runtime/bytes.h"

namespace karvelon {

// Codes of the devices the controller recognises (thermo sensors, TM keys): a fixed number
// of bytes, typed and shown as two hexadecimal digits per byte.

// What a code refusal tells the person: the code is too short for a write, or holds a
// character that is not a hexadecimal digit.
struct CodeRefusalTexts {
    std::string tooShort;
    std::string notHexadecimal;
};

// The code's bytes from the editor's digits, first pair first, never more than `width`
// bytes. An empty text (or the single 0x00 character) is an empty code. A write refuses a
// code shorter than its 2*width digits, since the device would match against a different
// device; a write or a file save refuses a character that is not a hexadecimal digit, which
// would otherwise turn into some other code. A refusal shows its text (waiting), puts the
// session back to idle and gives nothing.
std::optional<Bytes> codeBytesFromDigits(EncodeContext& ctx, std::string_view digits, std::size_t width,
                                         const CodeRefusalTexts& refusal);

// The code as its field holds it: the bytes, then one 0x00 when shorter than the field.
Bytes codeFieldBytes(BytesView code, std::size_t width);

// The editor's digits for a code as a read or a file delivers it. An erased field (all
// 0xFF) and the form an empty code is written in (0x00, the rest erased) are the empty
// code. A shorter value can only come from a file, which keeps the 0x00 terminator of a
// short code: it is dropped, so a save and load give back the code that was saved.
std::string codeDigitsFromField(BytesView value, std::size_t width);

// A code as the capture exchange reports it: blanks removed, the digits when exactly
// 2*width remain, otherwise the empty code.
std::string capturedCodeDigits(std::string_view text, std::size_t width);

}  // namespace karvelon
