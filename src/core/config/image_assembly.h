#pragma once
#include <array>
#include <functional>

#include "config/byte_lines.h"
#include "config/configuration_image.h"
#include "runtime/bytes.h"

namespace karvelon {

// The table of registered radio remotes lies at 0x1090..0x10C1. No encoder produces it: the
// program carries the bytes it last read, registered or loaded, and writes them back as
// they are.
inline constexpr std::uint16_t kRemoteAreaAddress = 0x1090;
inline constexpr std::size_t kRemoteAreaSize = 50;
// What the program holds before any read: more than the device uses, all erased.
inline constexpr std::size_t kInitialRemoteAreaSize = 82;

// The image a write sends: a blank image, every "@WRBF" line of the list laid in (a later
// line for the same address wins, lines outside 0x1000..0x1BFF are ignored), then the remote
// registration area at 0x1090. An area shorter than 50 bytes leaves the rest of its range
// erased, so a short area can never smuggle stale bytes into the device.
ConfigurationImage AssembleWriteImage(const ByteLineList& lines, BytesView remoteArea);

// The 24 block write commands of an image, in sending order.
std::array<Bytes, kBlockCount> writeCommands(const ConfigurationImage& image);

// The remote registration area as a read image holds it.
Bytes remoteAreaOf(const ConfigurationImage& image);

// How a multi-byte field is gathered from a read image.
struct FieldWidth {
    int bytes = 0;       // 0: no width, the field ends only at a 0x00 byte
    bool exact = false;  // numbers and device codes: exactly `bytes` bytes, 0x00 included
};
FieldWidth readFieldWidth(int id);

// True when every byte is erased: the device holds no configuration at all.
bool isEmptyImage(const ConfigurationImage& image);

// Cuts a read image into fields along the listing of the read preparation (the byte lines of
// a mode-3 pass), in list order, and hands each field to `deliver`: a single-byte field as
// its two upper-case hexadecimal digits, a multi-byte field as its gathered bytes. A text
// stops at its 0x00 (not delivered with it) or at its width; numbers and device codes take
// exactly their width; a field the image ends inside is not delivered. Lines without a read
// line, or whose address lies outside the image, are skipped.
void CutReadImage(const ConfigurationImage& image, const ByteLineList& listing,
                  const std::function<void(int id, BytesView value)>& deliver);

}  // namespace karvelon
