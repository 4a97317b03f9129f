#pragma once
#include <optional>

#include "runtime/bytes.h"
#include "sim/device_feature.h"

namespace karvelon::sim {

// The controller's test state: "@TEST1" enters it and the controller reports the first
// wireless sensor it hears as its code, two groups of six hexadecimal digits; "@TEST0" leaves
// it.
class TestState final : public DeviceFeature {
public:
    // The sensor that transmits during the test state (six code bytes) and when (ms after
    // "@TEST1"); nothing: no sensor is heard.
    std::optional<Bytes> sensorCode = Bytes("\xAB\x12\xCD\x34\xEF\x56", 6);
    Millis sensorAt = 2000;
    // The whole report line in place of the usual one (a line of another length...).
    std::optional<Bytes> reportOverride;

    bool active() const { return active_; }
    int exits() const { return exits_; }

    Taken take(VirtualController& device, BytesView pending) override;

private:
    bool active_ = false;
    int exits_ = 0;
};

}  // namespace karvelon::sim
