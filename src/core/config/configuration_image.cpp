/*
 * Builds the block exchange around the 3072-byte image: a blank image, the per-block checksum, the
 * write and read commands for block n, and the checks on a read reply. The write command and the
 * reply check both use BlockChecksum, so the checksum is computed the same way in both directions.
 */
#include "config/configuration_image.h"

namespace karvelon {

ConfigurationImage blankImage() {
    ConfigurationImage image;
    image.fill(kErased);
    return image;
}

std::uint8_t BlockChecksum(const std::uint8_t* block128) {
    std::uint8_t sum = 0;
    // The sum wraps modulo 256. For example, bytes 0x80 and 0x90 sum to 0x10, and the checksum is
    // ~0x10 = 0xEF.
    for (std::size_t i = 0; i < kBlockSize; ++i) sum = static_cast<std::uint8_t>(sum + block128[i]);
    return static_cast<std::uint8_t>(~sum);
}

Bytes blockWriteCommand(const ConfigurationImage& image, int n) {
    // Block n starts at byte n*128, so n is expected to be 0..23 (block 23 starts at offset 2944).
    const std::uint8_t* block = image.data() + kBlockSize * static_cast<std::size_t>(n);
    Bytes command;
    command.reserve(kBlockSize + 3);
    command += 'W';
    command += static_cast<char>(n);
    command.append(reinterpret_cast<const char*>(block), kBlockSize);
    command += static_cast<char>(BlockChecksum(block));
    return command;
}

Bytes blockReadCommand(int n) { return Bytes{'R', static_cast<char>(n), '\r'}; }

bool isGoodReadReply(BytesView reply) {
    if (reply.size() < kBlockSize + 5) return false;
    // The data starts after the two header bytes, and the checksum byte follows it at index 130.
    const auto* data = reinterpret_cast<const std::uint8_t*>(reply.data()) + 2;
    return BlockChecksum(data) == static_cast<std::uint8_t>(reply[2 + kBlockSize]);
}

Bytes readReplyData(BytesView reply) { return Bytes(reply.substr(2, kBlockSize)); }

}  // namespace karvelon
