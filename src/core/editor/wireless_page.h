#pragma once
#include <optional>
#include <string>

#include "editor/editor_model.h"
#include "runtime/ui.h"

namespace karvelon {

// Page 5 is one page shared by the sixteen wireless inputs: what the person edits there
// lives in the record of the input on screen (CurrentWirelessInput) only once it is stored.

// The page number the wireless inputs are shown on.
inline constexpr int kWirelessInputPage = 5;

// The record's values onto page 5's controls, and back. The page's fields keep their ranges
// (a record read from the device may hold a value the page cannot show); the SMS text goes
// into the record cut to its 20 characters.
void copyRecordToPage(const WirelessInputRecord& r, WirelessPageSettings& p);
void copyPageToRecord(const WirelessPageSettings& p, WirelessInputRecord& r);

// Page 5's controls into the record of the input on screen (the SMS text cut to its 20
// characters). Nothing happens while no input is on screen.
void storeWirelessInput(EditorModel& m);

// The record of `input` (1..16) onto page 5: its values, the title "Беспроводной Вход n", the
// sensor table rows of its slots 1..5, and the page's rules over them. An input not in use
// shows the photo choice ticked. ConfigLoaded is 0 while the record is loaded, so the
// output-use check stays quiet about values it has already seen, and 1 afterwards.
// Does not change CurrentWirelessInput.
void loadWirelessInput(EditorModel& m, Ui& ui, int input);

// Stores the input on screen into its record and keeps it on screen. A device read and a
// file load call it before they start, and a file save before its encoders run, so that
// nothing typed on page 5 is lost or left out.
void commitCurrentWirelessInput(EditorModel& m);

// The page switch. kind 1 shows wireless input `index` (1..16) on page 5; kind 0 leaves page 5
// for page `index`. Whatever is on page 5 is stored first. Selecting the input already on
// screen does nothing (it is not reloaded over what is being typed). Gives the page to show,
// or nothing when nothing changes.
std::optional<int> bp_interface(EditorModel& m, Ui& ui, int kind, int index);

// The person typed `text` into row `row` (1..5) of the sensor table. A text longer than 12
// characters is cut to its first 12, and the row's sensor code slot of the input on screen
// takes it and its bytes; a shorter text stays in the cell until the table is written.
// Without an input on screen, or for another row, nothing happens and false is returned.
bool editSensorCell(EditorModel& m, Ui& ui, int row, const std::string& text);

}  // namespace karvelon
