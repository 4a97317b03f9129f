/*
 * Maps a page index of the page area to that page's builder. The eight wired-input pages go to one
 * shared builder, which is passed their input number.
 */
#include "pages/page_factory.h"

#include <array>

#include "pages/pages.h"

namespace karvelon {

// Wired input n's page: input 1 on page 0, inputs 2..8 on pages 7..13; 0 for other pages.
static int wiredInputOfPage(int index) {
    // Index 9, for example, gives input 9 - 5 = 4, and index 13 gives input 8; 0 means the page is
    // not a wired input.
    if (index == 0) return 1;
    if (index >= 7 && index <= 13) return index - 5;
    return 0;
}

QWidget* buildPage(int index, EditorModel& model, QWidget* parent) {
    using namespace pages;
    using Builder = QWidget* (*)(EditorModel&, QWidget*);
    static const std::array<Builder, kPageCount> builders{
        nullptr,        buildGeneralPage, buildThermoPage, buildZonesPage,   buildTmKeysPage,
        buildWirelessInputPage, buildPicturePage,
        nullptr,        nullptr,          nullptr,         nullptr,          nullptr,
        nullptr,        nullptr,  // 7..13: wired inputs 2..8
        buildServicePage, buildFirmwarePage, buildOutputControlPage,
    };
    if (index < 0 || index >= kPageCount) return nullptr;
    // This check must come before the table lookup, because indices 0 and 7..13 hold nullptr in
    // builders and calling that entry would crash.
    if (const int n = wiredInputOfPage(index)) return buildWiredInputPage(model, n, parent);
    return builders[static_cast<std::size_t>(index)](model, parent);
}

}  // namespace karvelon
