#pragma once
#include <string>

#include "editor/editor_model.h"
#include "runtime/ui.h"

namespace karvelon {

// A general output or the relay drives one thing at a time: when two sources switch the
// same one, each undoes the other's work. The check only advises; the settings stay as the
// person made them and a write is not held back.
//
// Outputs are numbered as the check knows them: 1..6 the general outputs, 7 the siren (may
// be shared freely), 8 the relay; 0 is none.

// The sources that use `output` now, as the warning lists them ("Вход1,ТД2,БП (зона3)..."),
// and how many there are. Sources in order: wired inputs 1..8, thermo sensors 1..6,
// wireless zones 0..15, the wireless input on page 5, then the stored wireless inputs 1..16
// other than the one on screen. Nothing for the siren, for no output or an unknown one.
struct OutputUsers {
    std::string list;
    int count = 0;
};
OutputUsers outputUsers(const EditorModel& m, int output);

// The check the output boxes and lists call. It stays quiet until a configuration has been
// loaded (ConfigLoaded 1); then, when `output` has two users or more and the caller gave its
// name (an empty name only counts), it shows "выход уже используется: " and the list.
void control_all_output(EditorModel& m, Ui& ui, int output, const std::string& callerName);

}  // namespace karvelon
