#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/bytes.h"

namespace karvelon {

// Writes `content` to `path` so that the file is either the old one or the whole new one:
// the bytes go to a temporary file in the same folder, which then replaces `path`. A failed
// write leaves the previous file untouched and no temporary behind. On failure `error`
// holds the system's reason.
bool writeFileAtomically(const std::filesystem::path& path, BytesView content, std::string& error);

// The whole file as bytes; nullopt (and the system's reason in `error`) when it cannot be
// read, or when it is larger than `limit` bytes.
std::optional<Bytes> readWholeFile(const std::filesystem::path& path, std::uintmax_t limit, std::string& error);

}  // namespace karvelon
