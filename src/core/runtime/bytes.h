#pragma once
// Device commands, image bytes and file lines are raw byte strings (Windows-1251 where
// they carry text), never UTF-8. A std::string holds them byte for byte.
#include <cstdint>
#include <string>
#include <string_view>

namespace karvelon {

using Bytes = std::string;
using BytesView = std::string_view;

inline std::uint8_t byteAt(BytesView b, std::size_t i) { return static_cast<std::uint8_t>(b[i]); }

}  // namespace karvelon
