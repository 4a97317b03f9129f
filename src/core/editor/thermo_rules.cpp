/*
 * Runs the enabling rules of the temperature sensors. reset writes the defaults, applyAll reruns
 * every rule for every sensor, and clicked sends a changed box or list to the rules that depend on
 * it. Switching a sensor off clears its values; control cascades into the comfort rule. The chosen
 * output goes to the OutputUseCheck callback given at construction.
 */
#include "editor/thermo_rules.h"

#include <utility>

namespace karvelon {
namespace {

constexpr int kDefaultTemperature = 1;
// Item 0 of the output list is general output 1; the list has no "none" item.
constexpr int kFirstOutputItem = 0;

void setTemperaturesToDefault(ThermoSensorSettings& s) {
    for (NumberSetting* t : {&s.alarmMin, &s.alarmMax, &s.economy, &s.comfort}) t->set(kDefaultTemperature);
}

}  // namespace

// An empty callback turns the shared-output warning off (see control_all_output).
ThermoRules::ThermoRules(OutputUseCheck outputUseCheck) : outputUseCheck_(std::move(outputUseCheck)) {}

void ThermoRules::reset(EditorModel& m) {
    for (ThermoSensorSettings& s : m.thermo) {
        s.on.set(false);
        s.control.set(false);
        s.autoControl.set(false);  // as the page is built
        s.name.set({});
        s.code.set({});
        setTemperaturesToDefault(s);
        s.output.set(kFirstOutputItem);
    }
}

void ThermoRules::applyAll(EditorModel& m, Ui& ui) {
    for (ThermoSensorSettings& s : m.thermo) {
        // onRule first: switching off clears control, which controlRule then reads to disable its
        // followers.
        onRule(s);
        controlRule(s);
        outputRule(m, ui, s);
    }
}

bool ThermoRules::clicked(EditorModel& m, Ui& ui, Setting& setting) {
    for (ThermoSensorSettings& s : m.thermo) {
        if (&setting == &s.on) {
            // Same order as in applyAll, for the same reason.
            onRule(s);
            controlRule(s);
            return true;
        }
        if (&setting == &s.control) {
            controlRule(s);
            return true;
        }
        if (&setting == &s.autoControl) {
            autoControlRule(s);
            return true;
        }
        if (&setting == &s.output) {
            outputRule(m, ui, s);
            return true;
        }
    }
    return false;
}

// A sensor switched off forgets what it was set to, so switching it on again starts clean.
void ThermoRules::onRule(ThermoSensorSettings& s) {
    const bool on = s.on.value();
    s.panel.setEnabled(on);
    s.panel.setHighlighted(on);
    // The overview box mirrors the sensor's on box.
    s.overview.set(on);
    if (on) return;
    s.name.set({});
    s.code.set({});
    setTemperaturesToDefault(s);
    s.control.set(false);
    // Unticking control here does not disable its followers; the caller runs controlRule next.
    s.output.set(kFirstOutputItem);
}

void ThermoRules::controlRule(ThermoSensorSettings& s) {
    const bool on = s.control.value();
    for (Setting* follower : {static_cast<Setting*>(&s.output), static_cast<Setting*>(&s.economy),
                              static_cast<Setting*>(&s.comfort), static_cast<Setting*>(&s.autoControl)})
        follower->setEnabled(on);
    // With control off, comfort stays disabled with the other followers; with it on, comfort
    // follows autoControl.
    if (on) autoControlRule(s);
}

// The comfort temperature is what the sensor keeps after disarming, so it matters only
// while auto-regulation is on.
void ThermoRules::autoControlRule(ThermoSensorSettings& s) { s.comfort.setEnabled(s.autoControl.value()); }

// Example: item 6 becomes output 7 (the siren), which the check skips; item 7 becomes 8, the
// relay. The caller name is never empty, so a shared output warns.
void ThermoRules::outputRule(EditorModel& m, Ui& ui, ThermoSensorSettings& s) {
    // Items 0..5 are outputs 1..6, 6 the siren (7), 7 the relay (8); no selection is 0.
    control_all_output(m, ui, s.output.index() + 1,
                       "термодатчик №" + std::to_string(s.number) + " (управление температурой)");
}

void ThermoRules::control_all_output(EditorModel& m, Ui& ui, int output, const std::string& callerName) {
    if (outputUseCheck_) outputUseCheck_(m, ui, output, callerName);
}

}  // namespace karvelon
