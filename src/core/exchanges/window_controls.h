#pragma once

namespace karvelon {

// The main window's controls that the device dialogues switch on and off while they run, so
// that no second exchange can be started in the middle of one. The window shows these flags;
// the command line and the tests read them.
struct WindowControls {
    bool TreeView1 = true;     // the page tree
    bool PageControl1 = true;  // the pages
    bool Panel3 = true;        // the tool bar
    bool BitBtn2 = true;       // "Запись"
    bool BitBtn3 = true;       // "Чтение"
};

// A toggle button of the remote page: it stays down while its exchange runs.
struct ToggleButton {
    bool down = false;
    bool enabled = true;
};

}  // namespace karvelon
