#pragma once
#include <array>
#include <cstddef>
#include <string>

namespace karvelon::loader {

// The firmware is written as 112 blocks of 512 bytes.
inline constexpr int BlockCount = 112;
inline constexpr std::size_t BlockSize = 512;

// Command k is "W", the byte k and the 512 data bytes of block k as the firmware file holds
// them (still scrambled): 514 bytes. An empty command means the file had no record for that
// block; the transfer skips it.
using BlockCommands = std::array<std::string, BlockCount>;

}  // namespace karvelon::loader
