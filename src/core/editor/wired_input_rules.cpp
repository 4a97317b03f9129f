/*
 * Applies the enabling rules of the wired inputs. reset writes defaults, applyAll runs applyInput
 * for each input after a load, and clicked routes a changed setting to the rules that depend on
 * it. The rules read the model's HighPhotoResolution flag, which takes video away, and enable each
 * input's night-zone box on the TM key page. Output choices go to the OutputUseCheck callback
 * passed at construction. Trigger separates a person's click, which may also reset dependent
 * values, from a reapply that only adjusts enabling.
 */
#include "editor/wired_input_rules.h"

#include <cstdio>

namespace karvelon {
namespace {

constexpr int kSpecialType = 3;  // analogue sensor on inputs 1..6, smoke sensor on 7 and 8
constexpr int kSirenOutput = 7;

// Outputs are numbered from 1; output 1 is element 0.
WiredOutputSettings& outputOf(WiredInputSettings& in, int output) {
    return in.outputs[static_cast<std::size_t>(output - 1)];
}

// Large photos leave the camera no room for video.
void makeVideoUnavailable(WiredInputSettings& in) {
    // Video is unticked before its fields are disabled, and its length drops to the field's
    // minimum.
    in.sdVideo.set(false);
    in.sdVideo.setEnabled(false);
    in.sdVideoSeconds.setEnabled(false);
    in.sdVideoSeconds.set(in.sdVideoSeconds.min());
}

}  // namespace

WiredInputRules::WiredInputRules(OutputUseCheck outputUseCheck) : outputUseCheck_(std::move(outputUseCheck)) {}

void WiredInputRules::reset(EditorModel& m) {
    for (WiredInputSettings& in : m.wired) {
        for (CheckSetting* box : {&in.activate, &in.alarmSdCard, &in.sdPhoto, &in.sdVideo, &in.alarmSms,
                                  &in.alarmMms, &in.alarmEmail, &in.alarmRing, &in.control24, &in.autoStart,
                                  &in.smokeRequery})
            box->set(false);
        for (WiredOutputSettings& o : in.outputs) {
            o.use.set(false);
            o.powerAll.set(false);
            o.momento.set(false);
            o.time.set(1);
        }
        in.type.set(0);
        in.analogLevel.set(0);
        in.smsText.set({});
        in.armDelay.set(0);
        in.disarmDelay.set(0);
        in.sdPhotoFrames.set(1);
        in.sdVideoSeconds.set(1);  // the field's lowest value
    }
}

void WiredInputRules::applyAll(EditorModel& m, Ui& ui) {
    for (WiredInputSettings& in : m.wired) applyInput(m, ui, in);
}

void WiredInputRules::applyInput(EditorModel& m, Ui& ui, WiredInputSettings& in) {
    // activationRule runs first: an inactive input has its SD, alarm and output boxes cleared
    // before their own rules read them.
    activationRule(m, in);
    sdCardRule(m, in);
    photoVideoRule(m, in);
    // Example: with ConfigLoaded 1, inputs 1 and 3 both ticking output 2 show the warning twice,
    // once as each input is reached.
    for (int j = 1; j <= kOutputCount; ++j) outputRule(m, ui, in, j);
    for (int j = 1; j <= kOutputCount; ++j) powerAllRule(in, j);
    // Reapply keeps loaded delays and the loaded type values; only enabling and visibility change.
    control24Rule(in, Trigger::Reapply);
    typeRule(m, ui, in, Trigger::Reapply);
    videoLabelRule(in);
}

void WiredInputRules::followActivation(EditorModel& m, WiredInputSettings& in) {
    // Unticking "Активировать" clears boxes whose own rules must then follow. An output box
    // it clears is no longer a user of its output, so there is nothing to check.
    activationRule(m, in);
    sdCardRule(m, in);
    photoVideoRule(m, in);
    for (int j = 1; j <= kOutputCount; ++j) outputEnabling(in, j);
    control24Rule(in, Trigger::Reapply);
    videoLabelRule(in);
}

bool WiredInputRules::clicked(EditorModel& m, Ui& ui, Setting& s) {
    for (WiredInputSettings& in : m.wired) {
        if (&s == &in.activate) {
            followActivation(m, in);
            return true;
        }
        // The SD card rule can untick video under high resolution, so photo/video enabling and the
        // label follow it.
        if (&s == &in.alarmSdCard) {
            sdCardRule(m, in);
            photoVideoRule(m, in);
            videoLabelRule(in);
            return true;
        }
        if (&s == &in.sdPhoto || &s == &in.sdVideo) {
            photoVideoRule(m, in);
            return true;
        }
        if (&s == &in.sdVideoSeconds) {
            videoLabelRule(in);
            return true;
        }
        if (&s == &in.control24) {
            // A click may zero the delays, which a reapply never does.
            control24Rule(in, Trigger::UserChoice);
            return true;
        }
        if (&s == &in.type) {
            typeRule(m, ui, in, Trigger::UserChoice);
            return true;
        }
        for (int j = 1; j <= kOutputCount; ++j) {
            WiredOutputSettings& o = outputOf(in, j);
            if (&s == &o.use) {
                outputRule(m, ui, in, j);
                return true;
            }
            if (&s == &o.powerAll) {
                powerAllRule(in, j);
                return true;
            }
        }
    }
    return false;
}

void WiredInputRules::activationRule(EditorModel& m, WiredInputSettings& in) {
    const bool on = in.activate.value();
    in.panel.setEnabled(on);
    in.panel.setHighlighted(on);
    // An inactive input's night-zone box on the TM page is disabled and unticked, so that zone
    // cannot stay in night mode.
    if (CheckSetting* night = nightModeBox(m, in.number)) {
        night->setEnabled(on);
        if (!on) night->set(false);
    }
    if (on) {
        // An active input under high photo resolution loses video at once; the early return keeps
        // all its other values.
        if (m.HighPhotoResolution == 1) makeVideoUnavailable(in);
        return;
    }
    // Deactivation clears what the input would send or switch. Type, analogue level, photo, video
    // and output times are kept.
    in.smsText.set({});
    in.armDelay.set(0);
    in.disarmDelay.set(0);
    for (CheckSetting* box : {&in.control24, &in.autoStart, &in.alarmSms, &in.alarmMms, &in.alarmEmail,
                              &in.alarmRing, &in.alarmSdCard})
        box->set(false);
    for (WiredOutputSettings& o : in.outputs) {
        o.use.set(false);
        o.powerAll.set(false);
        o.momento.set(false);
    }
}

void WiredInputRules::sdCardRule(EditorModel& m, WiredInputSettings& in) {
    const bool on = in.alarmSdCard.value();
    in.sdPanel.setEnabled(on);
    in.sdPanel.setHighlighted(on);
    // Ticking the SD card under high resolution removes video even for an input activated earlier.
    if (on && m.HighPhotoResolution == 1) makeVideoUnavailable(in);
}

void WiredInputRules::photoVideoRule(EditorModel& m, WiredInputSettings& in) {
    in.sdPhotoFrames.setEnabled(in.sdPhoto.value());
    // Video length is editable only with video ticked and high resolution off.
    in.sdVideoSeconds.setEnabled(in.sdVideo.value() && m.HighPhotoResolution != 1);
}

// An unticked box passes an empty name, which the check treats as no caller, so only a ticked
// output can warn.
void WiredInputRules::outputRule(EditorModel& m, Ui& ui, WiredInputSettings& in, int output) {
    outputEnabling(in, output);
    // The siren may sound for any number of sources.
    if (output != kSirenOutput)
        control_all_output(m, ui, output,
                           outputOf(in, output).use.value() ? "Вход" + std::to_string(in.number) : std::string{});
}

void WiredInputRules::outputEnabling(WiredInputSettings& in, int output) {
    WiredOutputSettings& o = outputOf(in, output);
    const bool on = o.use.value();
    // Example: use on and powerAll on leaves time disabled; use on and powerAll off enables it.
    o.time.setEnabled(on && !o.powerAll.value());
    o.powerAll.setEnabled(on);
    o.momento.setEnabled(on);
}

void WiredInputRules::powerAllRule(WiredInputSettings& in, int output) {
    WiredOutputSettings& o = outputOf(in, output);
    // Same time formula as outputEnabling, rerun when only powerAll changed.
    o.time.setEnabled(o.use.value() && !o.powerAll.value());
}

void WiredInputRules::control24Rule(WiredInputSettings& in, Trigger trigger) {
    // An input watched around the clock raises the alarm at once, armed or not.
    const bool on = in.control24.value();
    in.armDelay.setEnabled(!on);
    in.disarmDelay.setEnabled(!on);
    // Only a click zeroes the delays; a loaded configuration keeps its values, merely disabled.
    if (on && trigger == Trigger::UserChoice) {
        in.armDelay.set(0);
        in.disarmDelay.set(0);
    }
}

void WiredInputRules::typeRule(EditorModel& m, Ui& ui, WiredInputSettings& in, Trigger trigger) {
    const bool special = in.type.index() == kSpecialType;
    // Inputs without smoke capability show the analogue group only for type 3; a click to type 3
    // resets the level to 0.
    if (!in.smokeCapable()) {
        in.analogGroup.setVisible(special);
        if (special && trigger == Trigger::UserChoice) in.analogLevel.set(0);
        return;
    }
    in.smokeRequery.setEnabled(special);
    if (special) {
        // A click to the smoke type ticks re-query; every output box is enabled.
        if (trigger == Trigger::UserChoice) in.smokeRequery.set(true);
        for (WiredOutputSettings& o : in.outputs) o.use.setEnabled(true);
    } else if (trigger == Trigger::UserChoice) {
        // Leaving the smoke type by a click reruns each output rule, which redoes the time,
        // powerAll and momento enabling and the sharing check.
        for (int j = 1; j <= kOutputCount; ++j) outputRule(m, ui, in, j);
    }
}

void WiredInputRules::videoLabelRule(WiredInputSettings& in) {
    const int seconds = in.sdVideoSeconds.value();
    char text[32];
    // Example: 75 seconds gives "1м 15с".
    std::snprintf(text, sizeof text, "%dм %dс", seconds / 60, seconds % 60);
    in.sdVideoLabel.set(text);
}

CheckSetting* WiredInputRules::nightModeBox(EditorModel& m, int input) {
    // Wired input n maps to the TM page's wired zone n.
    return &m.tmKeys.wiredZone(input);
}

void WiredInputRules::control_all_output(EditorModel& m, Ui& ui, int output, const std::string& callerName) {
    if (outputUseCheck_) outputUseCheck_(m, ui, output, callerName);
}

}  // namespace karvelon
