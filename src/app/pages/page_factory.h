#pragma once
#include <QWidget>

#include "editor/editor_model.h"

namespace karvelon {

inline constexpr int kPageCount = 17;

// Editor page `index` (0..16, the page area's indices), every control named by its control
// name (settings of model.registry, exchange buttons, labels the window fills). The widgets
// are not bound yet: a SettingBinder over the page does that. An index out of range gives
// nullptr.
QWidget* buildPage(int index, EditorModel& model, QWidget* parent = nullptr);

}  // namespace karvelon
