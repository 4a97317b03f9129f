/*
 * Writes and reads the configuration file's text. Each byte line becomes "+id;" or "-id;", then
 * its write text and CRLF, and a last "+0;" line carries the remote area raw.
 * parseConfigurationFile reverses this: it takes each line's last two characters as one hex byte
 * and gathers consecutive lines of one id into one parameter. It stops at the first bad line and
 * reports its number, which refusalMessage words for display.
 */
#include "files/config_file_format.h"

#include "config/conversions.h"

namespace karvelon {
namespace {

// The remote registration area a file can carry.
constexpr std::size_t kMaxFileRemoteArea = 100;
// Enough digits for every id, few enough that the number cannot overflow.
constexpr std::size_t kMaxIdDigits = 9;

std::optional<int> decimalId(BytesView text) {
    // Nine digits at most: 999999999 still fits an int.
    if (text.empty() || text.size() > kMaxIdDigits) return std::nullopt;
    int id = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    return id;
}

}  // namespace

Bytes formatConfigurationFile(const ByteLineList& lines, BytesView remoteArea) {
    Bytes text;
    text.reserve(lines.size() * 28 + remoteArea.size() + 8);
    for (const ByteLine& line : lines.lines()) {
        text += line.multiByte ? '+' : '-';
        text += std::to_string(line.id);
        text += ';';
        text += line.writeLine;
        text += "\r\n";
    }
    text += "+0;";
    text += remoteArea;
    text += "\r\n";
    return text;
}

std::variant<ParsedConfigurationFile, ConfigurationFileError> parseConfigurationFile(BytesView content) {
    ParsedConfigurationFile parsed;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < content.size()) {
        ++lineNumber;
        const std::size_t lf = content.find('\n', pos);
        const std::size_t next = lf == BytesView::npos ? content.size() : lf + 1;
        // A last line without LF is still read, and a trailing CR is dropped, so CRLF and LF files
        // parse alike.
        BytesView line = content.substr(pos, (lf == BytesView::npos ? content.size() : lf) - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::size_t semicolon = line.find(';');
        if (semicolon == BytesView::npos) return ConfigurationFileError{lineNumber, "нет символа \";\""};
        // The first character is the sign. A line starting with ";" gives an empty id, which
        // decimalId refuses.
        const BytesView idText = semicolon >= 1 ? line.substr(1, semicolon - 1) : BytesView{};

        // Only exactly "0" opens the area; "00" passes decimalId and becomes an ordinary parameter
        // 0.
        if (idText == "0") {
            // The area's raw bytes may include CR and LF: the line runs to the end of the file.
            BytesView area = content.substr(pos + semicolon + 1);
            // Only one trailing CRLF is cut and at most 100 bytes are kept, so "+0;AB\r\n" gives
            // "AB".
            if (area.size() >= 2 && area.substr(area.size() - 2) == "\r\n") area.remove_suffix(2);
            parsed.remoteArea = Bytes(area.substr(0, kMaxFileRemoteArea));
            break;
        }

        const auto id = decimalId(idText);
        if (!id) return ConfigurationFileError{lineNumber, "номер параметра не является числом"};
        const BytesView rest = line.substr(semicolon + 1);
        std::optional<char> value;
        // Only the last two characters count, so "-12;xx3F" adds 0x3F = 63. A shorter rest adds no
        // byte but still opens the parameter.
        if (rest.size() >= 2) {
            const int high = hexDigit(rest[rest.size() - 2]);
            const int low = hexDigit(rest[rest.size() - 1]);
            if (high < 0 || low < 0)
                return ConfigurationFileError{lineNumber, "значение не является шестнадцатеричным числом"};
            value = static_cast<char>(high * 16 + low);
        }

        // A repeated id joins the previous entry only when its lines are adjacent, and the entry's
        // sign comes from its first line.
        if (parsed.parameters.empty() || parsed.parameters.back().id != *id)
            parsed.parameters.push_back({*id, line.front() == '+', {}});
        if (value) parsed.parameters.back().bytes += *value;
        pos = next;
    }
    return parsed;
}

std::string refusalMessage(const ConfigurationFileError& error) {
    return "Ошибка в файле конфигурации, строка " + std::to_string(error.line) + ": " + error.reason +
           ".\r\nКонфигурация не загружена.";
}

}  // namespace karvelon
