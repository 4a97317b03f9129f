#pragma once
#include "editor/editor_rules.h"

namespace karvelon {

// Defaults and enabling rules of the page "Общие параметры", with the photo size rule that
// makes video unavailable on every page while a large photo size is chosen.
class GeneralRules final : public PageRules {
public:
    void reset(EditorModel& m) override;
    void applyAll(EditorModel& m, Ui& ui) override;
    bool clicked(EditorModel& m, Ui& ui, Setting& s) override;
};

}  // namespace karvelon
