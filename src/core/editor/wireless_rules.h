#pragma once
#include <functional>
#include <string>

#include "editor/editor_rules.h"
#include "editor/wired_input_rules.h"

namespace karvelon {

// The rules of page 5 over the values it holds now, as loading an input onto the page runs
// them: "Активировать" with the zone and night-mode boxes of the input on screen, SD
// recording, photo or video, 24-hour control, the eight output groups, the video label, and
// an E-MAIL box that has no address to send to unticked (quietly: nobody clicked it). Values
// read from the device or a file are not overwritten, except where a rule forbids them.
// `outputUseCheck` is called for the output boxes while ConfigLoaded is 1 (it may be empty).
void applyWirelessPageRules(EditorModel& m, Ui& ui, const OutputUseCheck& outputUseCheck);

// Defaults and rules of the wireless inputs: the sixteen records behind page 5 and the page's
// own controls.
class WirelessInputRules final : public PageRules {
public:
    // `outputUseCheck` is the check that warns when an output serves two sources; the page's
    // output boxes call it with the output number (1..6, 8 for the relay) and "БПвх" + the
    // input on screen when ticked, an empty name when unticked.
    explicit WirelessInputRules(OutputUseCheck outputUseCheck = {});

    // INTERFACE_Null: every record to its defaults, page 5 showing an unused input.
    void reset(EditorModel& m) override;
    // INIT_INTERFACE's wireless steps: for each input in use, "Активировать" ticked with the
    // input made current (its number only: nothing is stored, nothing loaded) and its rule
    // applied, which ticks its zone box and enables its night-mode box; the night-mode box of
    // an unused input unticked and disabled; then no input current and the rule once more.
    void applyAll(EditorModel& m, Ui& ui) override;
    bool clicked(EditorModel& m, Ui& ui, Setting& s) override;

private:
    OutputUseCheck outputUseCheck_;
};

// Defaults and rules of the zone rows of page 3.
class WirelessZoneRules final : public PageRules {
public:
    explicit WirelessZoneRules(OutputUseCheck outputUseCheck = {});

    void reset(EditorModel& m) override;
    void applyAll(EditorModel& m, Ui& ui) override;
    bool clicked(EditorModel& m, Ui& ui, Setting& s) override;

private:
    OutputUseCheck outputUseCheck_;
};

}  // namespace karvelon
