#pragma once
#include "editor/editor_rules.h"

namespace karvelon {

// Defaults of the page "Ключи ТМ". Its night-mode zone boxes are enabled by the rules of
// the inputs they stand for (a wired input's "Активировать", a wireless input's activity);
// the page itself has no deciding control.
class TmKeyRules final : public PageRules {
public:
    void reset(EditorModel& m) override;
    void applyAll(EditorModel&, Ui&) override {}
    bool clicked(EditorModel&, Ui&, Setting&) override { return false; }
};

}  // namespace karvelon
