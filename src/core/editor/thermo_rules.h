#pragma once
#include <string>

#include "editor/editor_rules.h"
#include "editor/wired_input_rules.h"

namespace karvelon {

// Defaults and enabling rules of the six temperature sensors (pages "Термодатчики 1 - 3"
// and "4 - 6"); every sensor runs the same rules on its own settings.
class ThermoRules final : public PageRules {
public:
    explicit ThermoRules(OutputUseCheck outputUseCheck = {});

    void reset(EditorModel& m) override;
    void applyAll(EditorModel& m, Ui& ui) override;
    bool clicked(EditorModel& m, Ui& ui, Setting& s) override;

private:
    static void onRule(ThermoSensorSettings& s);
    static void controlRule(ThermoSensorSettings& s);
    static void autoControlRule(ThermoSensorSettings& s);
    void outputRule(EditorModel& m, Ui& ui, ThermoSensorSettings& s);

    void control_all_output(EditorModel& m, Ui& ui, int output, const std::string& callerName);

    OutputUseCheck outputUseCheck_;
};

}  // namespace karvelon
