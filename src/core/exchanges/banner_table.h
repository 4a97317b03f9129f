#pragma once
#include <string>

#include "runtime/bytes.h"
#include "runtime/ui.h"

namespace karvelon {

// What the configurator makes of the line a controller answers "@INIT" with. The line is
// compared as a whole: anything that is not exactly one of the known banners (a trailing
// blank included) is no controller of ours, and the probe goes on with the next port.
struct BannerRule {
    enum class Verdict { Accepted, Refused };

    Bytes banner;             // the device's bytes (Windows-1251)
    Verdict verdict;
    std::string moduleInfo;   // "Аппаратная версия" of an accepted controller
    DialogKind dialog;        // how a refusal is told
    std::string refusal;      // what a refusal says
};

// The rule for `packet`, or nullptr for a line that is no known banner.
const BannerRule* findBanner(BytesView packet);

// The device name an accepted banner stands for ("Устройство:").
inline constexpr const char* kAcceptedDeviceName = "Умный карвело - 8х8 - RF - BOX";

}  // namespace karvelon
