#pragma once
#include <filesystem>
#include <string>

#include "config/configuration_image.h"

namespace karvelon {

inline constexpr const char* kReadImageLogName = "Read_Loader.log";

// One read image as the read image log records it: "R_XXX", "R_112", then the bytes as
// two-digit hexadecimal numbers each followed by a blank, 16 to a line, and after every 512
// bytes a line "R_113" .. "R_118". Lines end in CR LF.
std::string readImageLogText(const ConfigurationImage& image);

// Appends the image to Read_Loader.log in `folder` (the log grows; nothing truncates it).
// False when the file cannot be written: the log serves diagnosis only, the read goes on.
bool appendReadImageLog(const std::filesystem::path& folder, const ConfigurationImage& image);

}  // namespace karvelon
