#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "config/byte_lines.h"
#include "runtime/bytes.h"

namespace karvelon {

// A configuration file holds the encoders' byte lines, not an image: one line per byte,
// "+" (multi-byte field) or "-", the parameter id, ";", the write line, CR LF; then the
// line "+0;" with the remote registration area's raw bytes. Loading reads back only the id,
// the sign and the last two characters of each line.

// The largest file a load reads: far beyond any configuration (about 80 KB), small enough
// that a wrong file chosen by mistake cannot exhaust memory.
inline constexpr std::uintmax_t kMaxConfigurationFileSize = 16u * 1024u * 1024u;

// The file's text for a byte line list and a remote registration area.
Bytes formatConfigurationFile(const ByteLineList& lines, BytesView remoteArea);

// One parameter of a file: consecutive lines with the same id, their value bytes in order.
struct FileParameter {
    int id = 0;
    bool raw = false;  // the first line's sign was "+": delivered as raw bytes
    Bytes bytes;
};

struct ParsedConfigurationFile {
    std::vector<FileParameter> parameters;
    std::optional<Bytes> remoteArea;  // the id-0 line, when there is one
};

// Why a file was refused, and where.
struct ConfigurationFileError {
    std::size_t line = 0;  // 1-based
    std::string reason;    // UTF-8, for the message
};

// Reads a whole file before anything is delivered, so that a malformed file is refused as a
// whole: a line without ";", an id that is not a decimal number, or a value whose last two
// characters are not hexadecimal. The id-0 line runs to the end of the file (without the
// final CR LF), so remote registration bytes that happen to be CR or LF come back as they
// were saved; only its first 100 bytes are kept.
std::variant<ParsedConfigurationFile, ConfigurationFileError> parseConfigurationFile(BytesView content);

// The message a refused file shows.
std::string refusalMessage(const ConfigurationFileError& error);

}  // namespace karvelon
