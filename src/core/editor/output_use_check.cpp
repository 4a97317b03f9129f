#include "editor/output_use_check.h"

namespace karvelon {
namespace {

constexpr int kSirenOutput = 7;
constexpr int kRelayOutput = 8;
// A thermo sensor's list has no "none": items 0..5 are outputs 1..6, 6 the siren, 7 the relay.
constexpr int kThermoRelayItem = 7;

bool isCheckedOutput(int output) { return (output >= 1 && output <= 6) || output == kRelayOutput; }

std::size_t groupIndex(int output) { return static_cast<std::size_t>(output - 1); }

bool wiredUses(const WiredInputSettings& in, int output) {
    return in.activate.value() && in.outputs[groupIndex(output)].use.value();
}

bool thermoUses(const ThermoSensorSettings& s, int output) {
    const int item = output == kRelayOutput ? kThermoRelayItem : output - 1;
    return s.on.value() && s.output.index() == item;
}

// A zone's list starts with "нет", so its index is the output number itself.
bool zoneUses(const ZoneSettings& z, int output) { return z.power.value() && z.output.index() == output; }

bool pageUses(const WirelessPageSettings& p, int output) {
    return p.active.value() && p.outputs[groupIndex(output)].on.value();
}

bool recordUses(const WirelessInputRecord& r, int output) { return r.active && r.outputs[groupIndex(output)].on; }

}  // namespace

OutputUsers outputUsers(const EditorModel& m, int output) {
    OutputUsers users;
    if (!isCheckedOutput(output)) return users;
    const auto add = [&users](const std::string& text) {
        users.list += text;
        ++users.count;
    };
    for (const WiredInputSettings& in : m.wired)
        if (wiredUses(in, output)) add("Вход" + std::to_string(in.number) + ",");
    for (const ThermoSensorSettings& s : m.thermo)
        if (thermoUses(s, output)) add("ТД" + std::to_string(s.number) + ",");
    for (const ZoneSettings& z : m.wireless.zones)
        if (zoneUses(z, output)) add("БП (зона" + std::to_string(z.number) + ")");
    // The input on page 5 counts as the page shows it: what is typed there is not stored yet.
    const int current = m.wireless.CurrentWirelessInput;
    const bool onScreen = current >= 1 && current <= kWirelessInputCount;
    if (onScreen && pageUses(m.wireless.page, output)) add("БП_вх" + std::to_string(current) + ",");
    // Every stored input counts, all sixteen of them.
    for (int j = 1; j <= kWirelessInputCount; ++j) {
        if (onScreen && j == current) continue;
        if (recordUses(m.wireless.records[static_cast<std::size_t>(j - 1)], output))
            add("БП_вх" + std::to_string(j) + ",");
    }
    return users;
}

void control_all_output(EditorModel& m, Ui& ui, int output, const std::string& callerName) {
    if (m.ConfigLoaded == 0) return;
    if (output == 0 || output == kSirenOutput || output > kRelayOutput) return;
    const OutputUsers users = outputUsers(m, output);
    if (users.count < 2 || callerName.empty()) return;
    ui.ShowMessage_MY("выход уже используется: " + users.list, 0);
}

}  // namespace karvelon
