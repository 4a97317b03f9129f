#include "editor/wireless_rules.h"

#include <cstdio>

#include "editor/wireless_page.h"

namespace karvelon {
namespace {

constexpr int kSirenGroup = 7;
constexpr int kRelayGroup = 8;
constexpr int kRelayOutputNumber = 8;  // the number the output-use check knows the relay by

// The input whose record stands behind page 5 now; 0 when none does.
int inputOnScreen(const EditorModel& m) {
    const int c = m.wireless.CurrentWirelessInput;
    return c >= 1 && c <= kWirelessInputCount ? c : 0;
}

WirelessOutputSettings& groupOf(WirelessPageSettings& p, int group) {
    return p.outputs[static_cast<std::size_t>(group - 1)];
}

// Large photos leave the camera no room for video. A recording that was video becomes photo,
// so the SD box never ends up with neither kind chosen.
void makeVideoUnavailable(WirelessPageSettings& p) {
    if (p.video.value()) p.photo.set(true);
    p.video.set(false);
    p.video.setEnabled(false);
    p.videoLength.setEnabled(false);
    p.videoLength.set(p.videoLength.min());
}

void zoneRowRule(ZoneSettings& z) { z.row.setHighlighted(z.power.value()); }

// "все": the zone acts for as long as the alarm lasts, so it has no time of its own.
void zoneAllRule(ZoneSettings& z) {
    const bool all = z.all.value();
    z.actionTime.setEnabled(!all);
    if (all) z.actionTime.set(1);
}

void sdRule(EditorModel& m) {
    WirelessPageSettings& p = m.wireless.page;
    const bool on = p.sdRecording.value();
    p.sdPanel.setEnabled(on);
    p.sdPanel.setHighlighted(on);
    if (on && m.HighPhotoResolution == 1) makeVideoUnavailable(p);
}

void photoVideoRule(EditorModel& m) {
    WirelessPageSettings& p = m.wireless.page;
    const bool videoPossible = m.HighPhotoResolution != 1;
    p.video.setEnabled(videoPossible);
    p.photoFrames.setEnabled(p.photo.value());
    p.videoLength.setEnabled(p.video.value() && videoPossible);
}

void videoLabelRule(WirelessPageSettings& p) {
    const int seconds = p.videoLength.value();
    char text[32];
    std::snprintf(text, sizeof text, "%dм %dс", seconds / 60, seconds % 60);
    p.videoLabel.set(text);
}

// An input watched around the clock raises the alarm at once, armed or not. Only a click
// zeroes the delays: re-applying the rule over a loaded input keeps what was read.
void control24Rule(WirelessPageSettings& p, bool clickedNow) {
    const bool on = p.control24.value();
    p.entryDelay.setEnabled(!on);
    p.exitDelay.setEnabled(!on);
    if (on && clickedNow) {
        p.entryDelay.set(0);
        p.exitDelay.set(0);
    }
}

void alwaysOnRule(WirelessPageSettings& p, int group) {
    WirelessOutputSettings& o = groupOf(p, group);
    o.time.setEnabled(o.on.value() && !o.alwaysOn.value());
}

void outputRule(EditorModel& m, Ui& ui, const OutputUseCheck& check, int group) {
    WirelessPageSettings& p = m.wireless.page;
    WirelessOutputSettings& o = groupOf(p, group);
    const bool on = o.on.value();
    // The siren may sound for any number of sources; without an input on screen there is no
    // source to name.
    const int input = inputOnScreen(m);
    if (check && m.ConfigLoaded == 1 && group != kSirenGroup && input != 0)
        check(m, ui, group == kRelayGroup ? kRelayOutputNumber : group,
              on ? "БПвх" + std::to_string(input) : std::string{});
    o.alwaysOn.setEnabled(on);
    o.momentary.setEnabled(on);
    alwaysOnRule(p, group);
}

void emailRule(EditorModel& m, Ui& ui, bool tellUser) {
    CheckSetting& box = m.wireless.page.email;
    if (!box.value() || !m.general.email.value().empty()) return;
    box.set(false);
    if (tellUser && !m.decoding) ui.ShowMessage_MY("Не заполнено поле адреса MMS.", 0);
}

// "Активировать" of page 5. The zone box on page 3 and the night-mode box on the TM keys page
// belong to the input on screen; with none on screen only page 5 follows the box.
void activationRule(EditorModel& m, Ui& ui, const OutputUseCheck& check) {
    WirelessPageSettings& p = m.wireless.page;
    const bool on = p.active.value();
    p.page.setEnabled(on);
    p.page.setHighlighted(on);
    if (on) {
        if (m.HighPhotoResolution == 1) makeVideoUnavailable(p);
        if (!p.video.value()) p.photo.set(true);
    } else {
        p.smsText.set({});
        p.entryDelay.set(0);
        p.exitDelay.set(0);
        for (CheckSetting* box : {&p.control24, &p.sms, &p.mms, &p.email, &p.call, &p.sdRecording})
            box->set(false);
        p.photoFrames.set(1);
        p.videoLength.set(5);
        p.photo.set(true);
        for (WirelessOutputSettings& o : p.outputs) {
            o.on.set(false);
            o.alwaysOn.set(false);
            o.momentary.set(false);
        }
    }
    if (const int input = inputOnScreen(m)) {
        ZoneSettings& zone = m.wireless.zone(input - 1);
        zone.power.set(on);
        zoneRowRule(zone);
        CheckSetting& night = m.tmKeys.wirelessZone(input);
        if (!on) night.set(false);
        night.setEnabled(on);
    }
    sdRule(m);
    photoVideoRule(m);
    control24Rule(p, false);
    for (int group = 1; group <= kOutputCount; ++group) outputRule(m, ui, check, group);
    videoLabelRule(p);
}

}  // namespace

void applyWirelessPageRules(EditorModel& m, Ui& ui, const OutputUseCheck& outputUseCheck) {
    activationRule(m, ui, outputUseCheck);
    emailRule(m, ui, false);
}

WirelessInputRules::WirelessInputRules(OutputUseCheck outputUseCheck) : outputUseCheck_(std::move(outputUseCheck)) {}

void WirelessInputRules::reset(EditorModel& m) {
    for (WirelessInputRecord& r : m.wireless.records) r = WirelessInputRecord{};
    WirelessPageSettings& p = m.wireless.page;
    copyRecordToPage(WirelessInputRecord{}, p);
    for (TextSetting& cell : p.sensorCells) cell.set({});
}

void WirelessInputRules::applyAll(EditorModel& m, Ui& ui) {
    WirelessSettings& w = m.wireless;
    for (int n = 1; n <= kWirelessInputCount; ++n) {
        if (w.record(n).active) {
            w.page.active.set(true);
            w.CurrentWirelessInput = n;
            activationRule(m, ui, outputUseCheck_);
        } else {
            CheckSetting& night = m.tmKeys.wirelessZone(n);
            night.set(false);
            night.setEnabled(false);
        }
    }
    w.CurrentWirelessInput = 0;
    activationRule(m, ui, outputUseCheck_);
}

bool WirelessInputRules::clicked(EditorModel& m, Ui& ui, Setting& s) {
    WirelessPageSettings& p = m.wireless.page;
    if (&s == &p.active) {
        activationRule(m, ui, outputUseCheck_);
        return true;
    }
    if (&s == &p.control24) {
        control24Rule(p, true);
        return true;
    }
    if (&s == &p.sdRecording) {
        sdRule(m);
        photoVideoRule(m);
        videoLabelRule(p);
        return true;
    }
    if (&s == &p.photo || &s == &p.video) {
        photoVideoRule(m);
        return true;
    }
    if (&s == &p.videoLength) {
        videoLabelRule(p);
        return true;
    }
    if (&s == &p.email) {
        emailRule(m, ui, true);
        return true;
    }
    for (std::size_t row = 0; row < p.sensorCells.size(); ++row) {
        if (&s == &p.sensorCells[row]) {
            // A code typed past its twelve digits is cut and taken into the row's slot at once.
            editSensorCell(m, ui, static_cast<int>(row) + 1, p.sensorCells[row].value());
            return true;
        }
    }
    for (int group = 1; group <= kOutputCount; ++group) {
        WirelessOutputSettings& o = groupOf(p, group);
        if (&s == &o.on) {
            outputRule(m, ui, outputUseCheck_, group);
            return true;
        }
        if (&s == &o.alwaysOn) {
            alwaysOnRule(p, group);
            return true;
        }
    }
    return false;
}

WirelessZoneRules::WirelessZoneRules(OutputUseCheck outputUseCheck) : outputUseCheck_(std::move(outputUseCheck)) {}

void WirelessZoneRules::reset(EditorModel& m) {
    for (ZoneSettings& z : m.wireless.zones) {
        z.power.set(false);
        z.all.set(false);
        z.name.set({});
        z.typeSms.set(true);
        z.output.set(0);  // "нет"
        z.actionTime.set(1);
    }
}

void WirelessZoneRules::applyAll(EditorModel& m, Ui&) {
    for (ZoneSettings& z : m.wireless.zones) {
        zoneRowRule(z);
        zoneAllRule(z);
    }
}

bool WirelessZoneRules::clicked(EditorModel& m, Ui& ui, Setting& s) {
    for (ZoneSettings& z : m.wireless.zones) {
        if (&s == &z.power) {
            zoneRowRule(z);
            return true;
        }
        if (&s == &z.all) {
            zoneAllRule(z);
            return true;
        }
        if (&s == &z.output) {
            // The list's index is the output number itself: 0 "нет", 7 the siren, 8 the relay.
            if (outputUseCheck_)
                outputUseCheck_(m, ui, z.output.index() < 0 ? 0 : z.output.index(),
                                "Беспроводные датчики (зона" + std::to_string(z.number) + ")");
            return true;
        }
    }
    return false;
}

}  // namespace karvelon
