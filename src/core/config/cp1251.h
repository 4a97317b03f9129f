#pragma once
#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace karvelon {

// The device's code page. Texts cross between UTF-8 (the program) and Windows-1251 (the
// device, the image and files) here and nowhere else.

// UTF-8 to Windows-1251. A character the code page lacks becomes '?'; malformed UTF-8 bytes
// each become '?' as well.
Bytes toCp1251(std::string_view utf8);

// Windows-1251 to UTF-8. Every byte has a meaning (0x98, unassigned, maps to U+FFFD).
std::string fromCp1251(BytesView cp1251);

}  // namespace karvelon
