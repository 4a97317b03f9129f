#pragma once
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_model.h"
#include "runtime/ui.h"

namespace karvelon {

// The defaults and enabling rules of one page (or one repeated group of pages).
class PageRules {
public:
    virtual ~PageRules() = default;
    // Puts the page's settings back to their defaults (no rules run).
    virtual void reset(EditorModel& m) = 0;
    // Re-applies the rule of every deciding control, as if each had just been clicked.
    virtual void applyAll(EditorModel& m, Ui& ui) = 0;
    // Runs the rule of the setting the user just changed; false when the setting is not
    // one of this page's deciding controls.
    virtual bool clicked(EditorModel& m, Ui& ui, Setting& s) = 0;
};

// INTERFACE_Null, INIT_INTERFACE and the click rules over every page, in page order.
class EditorRules {
public:
    EditorRules(EditorModel& model, Ui& ui);

    // Every setting back to its default, then INIT_INTERFACE.
    void INTERFACE_Null();
    // The menu's "Конфигурация по умолчанию": asks whether to drop what was entered and, on
    // Yes, puts every setting back to its default. True when it did (the window then shows
    // the first page); No changes nothing.
    bool resetToDefaultsIfConfirmed();
    // The enabling rules of every page, page by page.
    void INIT_INTERFACE();
    // The rule of one control after the user changed it (by control name); unknown names
    // and controls without a rule do nothing.
    void clicked(const std::string& name);

    void add(std::unique_ptr<PageRules> rules) { pages_.push_back(std::move(rules)); }

private:
    EditorModel& model_;
    Ui& ui_;
    std::vector<std::unique_ptr<PageRules>> pages_;
};

}  // namespace karvelon
