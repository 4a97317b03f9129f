#pragma once
#include <filesystem>

#include "files/config_file_format.h"
#include "runtime/bytes.h"

namespace karvelon {

class Configuration;

// Save: a file-encoding pass (mode 22) over the editor; when every encoder accepts, the file
// is replaced atomically and "Запись в файл завершена." is shown. Nothing is written when an
// encoder refuses (its message is shown) or when the file cannot be written (the system's
// reason is shown). The session ends idle either way.
bool saveConfigurationFile(Configuration& config, const std::filesystem::path& path);

// Load: the file is read and checked whole first; a file that cannot be read or is malformed
// is refused with a message naming the line, and the editor keeps what it held. Otherwise
// the editor is reset, every parameter delivered to LOAD_INTERFACE, the rules run with
// ConfigLoaded held at 0, and "Чтение из файла завершено." is shown.
bool loadConfigurationFile(Configuration& config, const std::filesystem::path& path);
// The same, for a file's content already in memory.
bool loadConfigurationText(Configuration& config, BytesView content);

}  // namespace karvelon
