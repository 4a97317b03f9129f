#pragma once
#include <functional>
#include <string>

#include "editor/editor_rules.h"

namespace karvelon {

// The check that warns when an output serves two sources. An input's output box calls it
// with the output number (1..6, 8 for the relay) and the input's name ("Вход3") when the box
// is ticked, or an empty name when it only wants the sources counted.
using OutputUseCheck = std::function<void(EditorModel& m, Ui& ui, int output, const std::string& callerName)>;

// Defaults and enabling rules of the eight wired input pages; every input runs the same
// rules on its own settings.
class WiredInputRules final : public PageRules {
public:
    explicit WiredInputRules(OutputUseCheck outputUseCheck = {});

    void reset(EditorModel& m) override;
    void applyAll(EditorModel& m, Ui& ui) override;
    bool clicked(EditorModel& m, Ui& ui, Setting& s) override;

private:
    // How a rule was reached: a person's choice may set values (a smoke sensor starts with
    // its re-query on); re-applying the rules over a loaded configuration only enables and
    // shows, so that nothing read from the device is overwritten.
    enum class Trigger { UserChoice, Reapply };

    void applyInput(EditorModel& m, Ui& ui, WiredInputSettings& in);
    void followActivation(EditorModel& m, WiredInputSettings& in);
    void activationRule(EditorModel& m, WiredInputSettings& in);
    void sdCardRule(EditorModel& m, WiredInputSettings& in);
    void photoVideoRule(EditorModel& m, WiredInputSettings& in);
    void outputRule(EditorModel& m, Ui& ui, WiredInputSettings& in, int output);
    void outputEnabling(WiredInputSettings& in, int output);
    void powerAllRule(WiredInputSettings& in, int output);
    void control24Rule(WiredInputSettings& in, Trigger trigger);
    void typeRule(EditorModel& m, Ui& ui, WiredInputSettings& in, Trigger trigger);
    void videoLabelRule(WiredInputSettings& in);

    // The input's box under "Выбор зон ночного режима" on the TM keys page; null while that
    // page is not part of the editor.
    static CheckSetting* nightModeBox(EditorModel& m, int input);
    void control_all_output(EditorModel& m, Ui& ui, int output, const std::string& callerName);

    OutputUseCheck outputUseCheck_;
};

}  // namespace karvelon
