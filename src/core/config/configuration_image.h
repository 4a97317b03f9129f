#pragma once
#include <array>
#include <cstdint>

#include "runtime/bytes.h"

namespace karvelon {

// The controller keeps its configuration in 3072 bytes at device addresses 0x1000..0x1BFF,
// exchanged as 24 blocks of 128 bytes, each guarded by a checksum.
inline constexpr std::uint16_t kImageBase = 0x1000;
inline constexpr std::uint16_t kImageEnd = 0x1BFF;
inline constexpr std::size_t kImageSize = 3072;
inline constexpr std::size_t kBlockSize = 128;
inline constexpr int kBlockCount = 24;
inline constexpr std::uint8_t kErased = 0xFF;

using ConfigurationImage = std::array<std::uint8_t, kImageSize>;

// 3072 erased bytes.
ConfigurationImage blankImage();

// Complement of the 8-bit sum of a block's 128 data bytes.
std::uint8_t BlockChecksum(const std::uint8_t* block128);

// "W", n, the 128 bytes of block n, their checksum: 131 bytes.
Bytes blockWriteCommand(const ConfigurationImage& image, int n);
// "R", n, CR.
Bytes blockReadCommand(int n);
// A read reply is good when it holds at least 133 bytes (2 header bytes, 128 data bytes,
// the checksum, the rest of the line) and the checksum matches.
bool isGoodReadReply(BytesView reply);
// The 128 data bytes of a good read reply.
Bytes readReplyData(BytesView reply);

}  // namespace karvelon
