/*
 * Formats a read image as hexadecimal dump text and appends it to the read image log in the given
 * folder.
 */
#include "config/read_image_log.h"

#include <fstream>

#include "config/conversions.h"

namespace karvelon {

std::string readImageLogText(const ConfigurationImage& image) {
    std::string text = "R_XXX\r\nR_112\r\n";
    int marker = 113;
    for (std::size_t i = 0; i < image.size(); ++i) {
        text += BytesToHex(Bytes(1, static_cast<char>(image[i])));
        text += ' ';
        if ((i + 1) % 16 == 0) text += "\r\n";
        // The markers follow bytes 512, 1024, ... 3072, giving six markers R_113..R_118. The last
        // one comes after the final line of bytes.
        if ((i + 1) % 512 == 0) text += "R_" + std::to_string(marker++) + "\r\n";
    }
    return text;
}

bool appendReadImageLog(const std::filesystem::path& folder, const ConfigurationImage& image) {
    // Binary mode writes the CR LF line ends unchanged, and append mode adds each image after the
    // earlier ones.
    std::ofstream log(folder / kReadImageLogName, std::ios::binary | std::ios::app);
    if (!log) return false;
    log << readImageLogText(image);
    log.flush();
    // Checking the stream after the flush reports a write failure, not just a failure to open.
    return static_cast<bool>(log);
}

}  // namespace karvelon
