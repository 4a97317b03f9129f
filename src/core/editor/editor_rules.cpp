#include "editor/editor_rules.h"

namespace karvelon {

EditorRules::EditorRules(EditorModel& model, Ui& ui) : model_(model), ui_(ui) {}

void EditorRules::INTERFACE_Null() {
    for (auto& page : pages_) page->reset(model_);
    INIT_INTERFACE();
}

void EditorRules::INIT_INTERFACE() {
    for (auto& page : pages_) page->applyAll(model_, ui_);
}

void EditorRules::clicked(const std::string& name) {
    Setting* s = model_.registry.find(name);
    if (!s) return;
    for (auto& page : pages_)
        if (page->clicked(model_, ui_, *s)) return;
}

}  // namespace karvelon
