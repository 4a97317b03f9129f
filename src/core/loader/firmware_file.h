#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "loader/block_commands.h"
#include "runtime/bytes.h"
#include "runtime/ui.h"

namespace karvelon::loader {

// A firmware file is a run of fixed records in any order. A record carries its block number
// (32-bit signed, little-endian) at offset 0 and data byte k of the block at offset 6 + 4k;
// every other byte of a record is ignored.
inline constexpr std::size_t FirmwareRecordSize = 2056;

// The readable dump of the last prepared firmware, rewritten at each preparation in the
// program's start-up folder.
inline constexpr const char* kFirmwareLogName = "Hard_Soft.txt";

// The 256-byte key the firmware data is scrambled with, built from the program's seed. It
// is built when needed and never stored.
Bytes BuildScramblingKey();

// Each byte of `data` XOR the byte of `key` at the same position, the key repeated as often
// as needed. Scrambling scrambled data with the same key gives it back. An empty key leaves
// the data as it is.
Bytes Scramble(BytesView data, BytesView key);

// The block commands held by a firmware file's content: for each block number the first
// record that carries it, the data still scrambled; numbers no record carries stay empty.
// Refused, with the reason in `error` (a message for the user), when the content is empty,
// is not a whole number of records, or has a record whose block number is not a block.
std::optional<BlockCommands> ReadFirmwareFile(BytesView content, std::string& error);

// The text of the firmware log for `commands`: for each filled block "--M--", then its 512
// data bytes unscrambled with `key`, as two-digit upper-case hexadecimal numbers each
// followed by a blank, 16 to a line. Lines end in CR LF.
std::string FirmwareLogText(const BlockCommands& commands, BytesView key);

// Prepares a firmware write: the file named by `Edit2` (when it is empty the user picks one,
// which is put into `Edit2`) is read whole and checked before anything else happens; then
// the log is written, atomically, to `programFolder` (none: no log). Every failure is shown
// to the user with ShowMessage_MY and gives nullopt; nothing is sent either way.
std::optional<BlockCommands> Program_HARD(Ui& ui, std::string& Edit2,
                                          const std::optional<std::filesystem::path>& programFolder);

}  // namespace karvelon::loader
