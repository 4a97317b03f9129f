#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace karvelon {

// Texts as the image holds them: Windows-1251 characters, then one 0x00 when shorter than
// the field.

// The editor's text (UTF-8) as the bytes of a field `width` bytes wide: never wider than the
// field, so a long text from a loaded file cannot spill into the next field, and followed by
// a 0x00 terminator when there is room for it.
Bytes textFieldBytes(std::string_view utf8, std::size_t width);

// The editor's text (UTF-8) as Windows-1251, cut to at most `width` bytes, no terminator.
Bytes textBytes(std::string_view utf8, std::size_t width);

// True for a field `width` bytes wide that was never written: a read gathers such a field
// to its whole width, every byte erased. A shorter run of 0xFF is text: 0xFF is the letter
// "я", and a one-letter text "я" arrives as that single byte.
bool isErasedField(BytesView value, std::size_t width);

// A text as a read or a file delivers it, in UTF-8. A field `width` bytes wide that was
// never written is the empty text, not a row of the letter 0xFF stands for; the text ends at
// its first 0x00, since a file delivers the terminator and whatever followed it.
std::string textFromField(BytesView value, std::size_t width);

}  // namespace karvelon
