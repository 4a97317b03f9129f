#pragma once
#include <optional>
#include <vector>

#include "runtime/bytes.h"
#include "sim/device_feature.h"

namespace karvelon::sim {

// The controller's 1-Wire bus: "@GTTM" reports the temperature sensor on it (a code line,
// then the temperature it measures) and "@GTIB" waits for a TM key at the reader and reports
// it. The lines are the controller's own Windows-1251 texts:
//   "Термометр 1: 28 FF 4C 6B 50 16 04 8A", "Температура: 23 град"
//   "Ожидание ключа ТМ в течение 20 секунд", "Ключ ТМ: 01 A2 B3 C4 D5 E6 F7 08"
class CodeReader final : public DeviceFeature {
public:
    Millis responseDelay = 50;

    // The sensor on the bus (eight code bytes) and its temperature; nothing: the bus is empty
    // and "@GTTM" gets no answer.
    std::optional<Bytes> thermometerCode = Bytes("\x28\xFF\x4C\x6B\x50\x16\x04\x8A", 8);
    int temperature = 23;
    // Named faults: no temperature line after the code line; a temperature line without
    // its unit.
    bool noTemperatureLine = false;
    bool temperatureWithoutUnit = false;

    // When the controller says it waits for a key (ms after "@GTIB"), once per entry.
    std::vector<Millis> waitingLinesAt = {50};
    // The key touched to the reader and when (ms after "@GTIB"); nothing: no key comes.
    std::optional<Bytes> keyCode = Bytes("\x01\xA2\xB3\xC4\xD5\xE6\xF7\x08", 8);
    Millis keyAt = 3000;
    // Named fault: the key line cut short after "Ключ ТМ".
    bool shortKeyLine = false;

    Taken take(VirtualController& device, BytesView pending) override;

    // A code as the controller prints it: blank-separated upper-case pairs.
    static Bytes pairs(BytesView code);

private:
    Emissions thermometer() const;
    Emissions key() const;
};

}  // namespace karvelon::sim
