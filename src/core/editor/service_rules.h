#pragma once
#include <optional>
#include <string>

#include "editor/editor_rules.h"

namespace karvelon {

// Defaults and enabling rules of the page "Служебная информация" and of the remotes' output
// control, with the operator presets. What the person types while "Другой" is chosen is
// kept for the rest of the run and comes back when "Другой" is chosen again.
class ServiceRules final : public PageRules {
public:
    void reset(EditorModel& m) override;
    void applyAll(EditorModel& m, Ui& ui) override;
    bool clicked(EditorModel& m, Ui& ui, Setting& s) override;

private:
    enum class Trigger { UserChoice, Reapply };

    struct OtherOperatorValues {
        std::string apn, mmsc, proxy, ussd, keyWord;
        std::optional<std::string> minimalBalance;  // unset until seen under "Другой"
        std::optional<bool> autoBalance;
    };

    void operatorRule(EditorModel& m, Trigger trigger);
    void remember(const ServiceSettings& s);
    void restore(ServiceSettings& s) const;
    static bool isOtherOperator(const ServiceSettings& s);
    static void autoBalanceRule(ServiceSettings& s);
    static void triggerRule(OutputControlSettings& o);

    OtherOperatorValues other_;
};

}  // namespace karvelon
