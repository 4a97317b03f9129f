/*
 * Connects the configuration to files; both paths first commit the wireless input on screen.
 * Saving runs the file-encoding pass and writes the formatted lines and remote area atomically.
 * Loading reads the file under a size limit and parses it whole, and only then resets the editor
 * and delivers each parameter to LOAD_INTERFACE. Failures are shown at level 1 and completion at
 * level 0.
 */
#include "files/config_file.h"

#include "config/configuration.h"
#include "config/conversions.h"
#include "editor/wireless_page.h"
#include "files/atomic_file.h"

namespace karvelon {
namespace {

// The parameter's value as LOAD_INTERFACE takes it from a file.
Bytes deliveredValue(const FileParameter& p) {
    // A one-byte value not marked raw reaches LOAD_INTERFACE as "0X00: " followed by its hex; any
    // other value goes as its bytes.
    if (p.bytes.size() == 1 && !p.raw) return "0X00: " + BytesToHex(p.bytes);
    return p.bytes;
}

std::string displayPath(const std::filesystem::path& path) {
    // u8string holds char8_t in C++20, so its bytes are copied into a std::string for the message.
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

bool saveConfigurationFile(Configuration& config, const std::filesystem::path& path) {
    // A box just ticked on page 5 belongs in the file.
    commitCurrentWirelessInput(config.model());
    if (!config.runPass(mode::FileEncoding)) return false;
    const Bytes text = formatConfigurationFile(config.lines(), config.remoteArea());
    // The session goes idle before the write, so a failed write still leaves it idle.
    config.sessionMode() = mode::Idle;
    std::string error;
    if (!writeFileAtomically(path, text, error)) {
        config.ui().ShowMessage_MY("Не удалось записать файл " + displayPath(path) + ": " + error, 1);
        return false;
    }
    config.ui().ShowMessage_MY("Запись в файл завершена.", 0);
    return true;
}

bool loadConfigurationFile(Configuration& config, const std::filesystem::path& path) {
    std::string error;
    const auto content = readWholeFile(path, kMaxConfigurationFileSize, error);
    if (!content) {
        config.ui().ShowMessage_MY("Не удалось прочитать файл " + displayPath(path) + ": " + error, 1);
        return false;
    }
    return loadConfigurationText(config, *content);
}

bool loadConfigurationText(Configuration& config, BytesView content) {
    // Parsing comes before any change, so a malformed file leaves the editor as it was.
    auto result = parseConfigurationFile(content);
    if (const auto* refused = std::get_if<ConfigurationFileError>(&result)) {
        config.ui().ShowMessage_MY(refusalMessage(*refused), 1);
        return false;
    }
    const auto& file = std::get<ParsedConfigurationFile>(result);

    EditorModel& m = config.model();
    commitCurrentWirelessInput(m);
    config.sessionMode() = mode::Reading;
    m.ConfigLoaded = 0;
    config.BuildParameterTable();
    config.rules().INTERFACE_Null();
    {
        // The remote area, every delivery and INIT_INTERFACE all run inside one DecodingScope, and
        // ConfigLoaded turns 1 only after the scope closes.
        DecodingScope decoding(m);
        if (file.remoteArea) config.setRemoteArea(*file.remoteArea);
        for (const FileParameter& p : file.parameters) config.LOAD_INTERFACE(p.id, deliveredValue(p));
        config.sessionMode() = mode::Idle;
        config.rules().INIT_INTERFACE();
    }
    m.ConfigLoaded = 1;
    config.ui().ShowMessage_MY("Чтение из файла завершено.", 0);
    return true;
}

}  // namespace karvelon
