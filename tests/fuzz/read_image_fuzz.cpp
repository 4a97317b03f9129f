// A device read on arbitrary 3072-byte images. Besides the sanitizers' findings it checks
// that what a read puts in the editor is stable: writing it and reading that write back
// gives the same image again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "config/configuration.h"
#include "fuzz_ui.h"

using namespace karvelon;

namespace {

// The image a write of what `image` decodes to would send; nullopt when the write refuses.
std::optional<ConfigurationImage> rewrite(const ConfigurationImage& image) {
    ExchangeMode sessionMode = mode::Idle;
    fuzz::GoOnUi ui;
    Configuration config(sessionMode, ui, {}, std::nullopt);
    config.applyRead(image);
    if (!config.runPass(mode::Writing)) return std::nullopt;
    return config.AssembleWriteImage();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ConfigurationImage image = blankImage();
    std::copy_n(data, std::min(size, image.size()), image.begin());
    const auto once = rewrite(image);
    if (!once) return 0;
    const auto twice = rewrite(*once);
    if (!twice || *twice != *once) std::abort();
    return 0;
}
