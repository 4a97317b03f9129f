/*
 * Moves configuration between byte lines and the 3072-byte image. For a write, each parsable write
 * line is laid into a blank image, the carried remote area overlays its range, and the image is
 * split into 24 block commands. For a read, each listing line's read address gives an offset into
 * the received image. The field found there is cut out by its width rule and handed to the caller
 * in list order.
 */
#include "config/image_assembly.h"

#include <algorithm>
#include <optional>

#include "config/conversions.h"

namespace karvelon {
namespace {

// 0x1090 - 0x1000 gives offset 144 into the image.
constexpr std::size_t kRemoteAreaOffset = kRemoteAreaAddress - kImageBase;

// Wireless zone z (1..16) keeps ten sensor code slots under the ids (10 + z)*100 + 15 .. + 24.
bool isWirelessCodeSlot(int id) {
    // Zone 1's first slot is (10+1)*100+15 = 1115, and zone 16's last is (10+16)*100+24 = 2624.
    // For example, 1320 has k = 20 and is a zone 3 slot.
    if (id < 1115 || id > 2624) return false;
    const int k = id % 100;
    return k >= 15 && k <= 24;
}

// TM key codes and thermo sensor codes.
bool isEightByteCode(int id) { return (id >= 966 && id <= 980) || (id >= 31 && id <= 36); }

bool isTwentyByteText(int id) {
    if (id >= 106 && id <= 806 && id % 100 == 6) return true;                  // wired input SMS texts
    if (id == 40 || id == 46 || id == 52 || id == 58 || id == 64 || id == 70) return true;  // thermo names
    if (id >= 1101 && id <= 2601 && id % 100 == 1) return true;                // wireless zone texts
    // The remaining text ids are 903, 907, 911 and so on up to 963, every fourth id.
    return id >= 903 && id <= 963 && (id - 903) % 4 == 0;
}

// The image offset a read line points at. The image byte table is searched by the four
// upper-case address digits of the read line, so only such digits can find a byte.
std::optional<std::size_t> imageOffsetOf(const std::string& readLine) {
    const std::string text = readLineAddressText(readLine);
    // A read line whose address text is not exactly four characters, including an empty read line,
    // finds no byte.
    if (text.size() != 4) return std::nullopt;
    unsigned address = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        address = address * 16 + static_cast<unsigned>(d);
    }
    // For example, "1A00" gives address 0x1A00, which is offset 0xA00 = 2560.
    if (address < kImageBase || address > kImageEnd) return std::nullopt;
    return address - kImageBase;
}

}  // namespace

ConfigurationImage AssembleWriteImage(const ByteLineList& lines, BytesView remoteArea) {
    ConfigurationImage image = blankImage();
    for (const ByteLine& line : lines.lines()) {
        std::uint16_t address = 0;
        std::uint8_t value = 0;
        // Lines with no parsable write line, such as listing lines or skipped erased bytes, leave
        // their byte at 0xFF.
        if (!parseWriteLine(line.writeLine, address, value)) continue;
        if (address < kImageBase || address > kImageEnd) continue;
        image[address - kImageBase] = value;
    }
    // The remote area is laid in last, so it overrides any write line within 0x1090..0x10C1. A
    // longer area, such as the initial 82 bytes, is cut to 50.
    const std::size_t carried = std::min(remoteArea.size(), kRemoteAreaSize);
    std::copy_n(remoteArea.begin(), carried, image.begin() + kRemoteAreaOffset);
    return image;
}

std::array<Bytes, kBlockCount> writeCommands(const ConfigurationImage& image) {
    std::array<Bytes, kBlockCount> commands;
    // Each command is 131 bytes, and command n carries image bytes n*128 .. n*128+127.
    for (int n = 0; n < kBlockCount; ++n) commands[static_cast<std::size_t>(n)] = blockWriteCommand(image, n);
    return commands;
}

Bytes remoteAreaOf(const ConfigurationImage& image) {
    return Bytes(reinterpret_cast<const char*>(image.data()) + kRemoteAreaOffset, kRemoteAreaSize);
}

FieldWidth readFieldWidth(int id) {
    if (id == 99) return {2, true};  // the minimal balance: a 16-bit number, 0x00 bytes and all
    if (isWirelessCodeSlot(id)) return {6, true};
    if (isEightByteCode(id)) return {8, true};
    if (id == 92 || id == 21 || id == 22 || id == 23 || id == 28) return {4, false};
    if (id >= 985 && id <= 999) return {10, false};
    if ((id >= 11 && id <= 18) || id == 96 || id == 97) return {16, false};
    if (isTwentyByteText(id)) return {20, false};
    if (id == 20) return {30, false};
    if (id >= 93 && id <= 95) return {32, false};
    // Any other id gets width 0 and is gathered only up to its 0x00 byte.
    return {};
}

bool isEmptyImage(const ConfigurationImage& image) {
    return std::all_of(image.begin(), image.end(), [](std::uint8_t b) { return b == kErased; });
}

void CutReadImage(const ConfigurationImage& image, const ByteLineList& listing,
                  const std::function<void(int id, BytesView value)>& deliver) {
    for (const ByteLine& line : listing.lines()) {
        const auto start = imageOffsetOf(line.readLine);
        if (!start) continue;
        if (!line.multiByte) {
            // A single-byte field is delivered as two upper-case digits, e.g. 0x0A gives "0A", the
            // form singleByteValue reads.
            deliver(line.id, BytesToHex(Bytes(1, static_cast<char>(image[*start]))));
            continue;
        }
        const FieldWidth width = readFieldWidth(line.id);
        if (width.exact) {
            // For example, an 8-byte code starting at offset 3066 would need bytes up to 3073 and
            // is not delivered.
            if (*start + static_cast<std::size_t>(width.bytes) > kImageSize) continue;
            deliver(line.id, BytesView(reinterpret_cast<const char*>(image.data()) + *start,
                                       static_cast<std::size_t>(width.bytes)));
            continue;
        }
        Bytes value;
        for (std::size_t at = *start; at < kImageSize; ++at) {
            const auto b = static_cast<char>(image[at]);
            // The 0x00 itself is left out, so a field whose first byte is 0x00 is delivered as an
            // empty value.
            if (b == '\0') {
                deliver(line.id, value);
                break;
            }
            value += b;
            // A 20-byte text is delivered after its 20th byte even without a 0x00. With width 0
            // this check never ends the field.
            if (width.bytes != 0 && value.size() == static_cast<std::size_t>(width.bytes)) {
                deliver(line.id, value);
                break;
            }
        }
    }
}

}  // namespace karvelon
