/*
 * Drives the page rules in the order they were added: resetting defaults, re-running every page's
 * enabling rules, and sending a clicked control to its owning page.
 */
#include "editor/editor_rules.h"

namespace karvelon {

EditorRules::EditorRules(EditorModel& model, Ui& ui) : model_(model), ui_(ui) {}

void EditorRules::INTERFACE_Null() {
    // Every page is reset before any rule runs, so no rule reads another page's old values.
    for (auto& page : pages_) page->reset(model_);
    INIT_INTERFACE();
}

bool EditorRules::resetToDefaultsIfConfirmed() {
    if (ui_.ask(DialogKind::Confirmation, "\"Сбросить\" введенные значения?", {Answer::Yes, Answer::No}) != Answer::Yes)
        return false;
    INTERFACE_Null();
    return true;
}

void EditorRules::INIT_INTERFACE() {
    for (auto& page : pages_) page->applyAll(model_, ui_);
}

void EditorRules::clicked(const std::string& name) {
    Setting* s = model_.registry.find(name);
    if (!s) return;
    // The first page that claims the setting stops the search.
    for (auto& page : pages_)
        if (page->clicked(model_, ui_, *s)) return;
}

}  // namespace karvelon
