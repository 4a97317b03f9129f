#pragma once
#include <optional>
#include <string>

#include "runtime/bytes.h"

namespace karvelon {

// Small readings of the device's text replies shared by the short dialogues. They work on
// the device's bytes (Windows-1251), where one character is one byte.

// Without the blanks and control bytes at both ends (every byte up to 0x20), as the
// device's texts are compared.
Bytes trimmed(BytesView text);

// Without a single blank anywhere.
Bytes withoutBlanks(BytesView text);

// What follows the first `marker` in `text`; nothing when the marker is absent.
std::optional<Bytes> after(BytesView text, BytesView marker);

// True when `text` holds `part` anywhere.
inline bool holds(BytesView text, BytesView part) { return text.find(part) != BytesView::npos; }

}  // namespace karvelon
