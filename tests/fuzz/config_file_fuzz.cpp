// The configuration file loader on arbitrary bytes. Besides the sanitizers' findings it
// holds the loader to its promises: a refused file changes nothing, and what a loaded file
// leaves in the editor saves as a file that loads back into the same editor, so that saving
// that again gives the same file byte for byte.
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "config/configuration.h"
#include "files/config_file.h"
#include "fuzz_ui.h"

using namespace karvelon;

namespace {

// The file a save writes after `content` was loaded; nullopt when the load or the save
// refuses.
std::optional<Bytes> loadAndSave(BytesView content) {
    ExchangeMode sessionMode = mode::Idle;
    fuzz::GoOnUi ui;
    Configuration config(sessionMode, ui, {}, std::nullopt);
    const Bytes areaBefore = config.remoteArea();
    const int loadedBefore = config.model().ConfigLoaded;
    if (!loadConfigurationText(config, content)) {
        if (config.remoteArea() != areaBefore || sessionMode != mode::Idle || config.model().ConfigLoaded != loadedBefore)
            std::abort();
        return std::nullopt;
    }
    if (config.model().ConfigLoaded != 1 || config.model().decoding || sessionMode != mode::Idle) std::abort();
    if (!config.runPass(mode::FileEncoding)) return std::nullopt;
    return formatConfigurationFile(config.lines(), config.remoteArea());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto once = loadAndSave(BytesView(reinterpret_cast<const char*>(data), size));
    if (!once) return 0;
    const auto twice = loadAndSave(*once);
    if (!twice || *twice != *once) std::abort();
    return 0;
}
