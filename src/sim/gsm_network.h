#pragma once
#include <optional>

#include "runtime/bytes.h"
#include "sim/device_feature.h"

namespace karvelon::sim {

// The GSM module's network queries: "AT+CREG?" answers "+CREG: 0,<status>" and "AT+CSQ"
// answers "+CSQ: <level>,0", from the registration status and signal level the controller's
// GsmModule holds (the module echoes and frames them like its other answers).
class GsmNetwork final : public DeviceFeature {
public:
    // Named faults and odd modules: the whole answer line in place of the usual one (a
    // module that answers something other than "+CREG", a level that is no number...).
    std::optional<Bytes> registrationLineOverride;
    std::optional<Bytes> signalLineOverride;
    // The module takes the queries and never answers them.
    bool silent = false;

    Taken take(VirtualController& device, BytesView pending) override;
};

}  // namespace karvelon::sim
