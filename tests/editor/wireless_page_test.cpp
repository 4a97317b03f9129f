/*
 * Tests page 5, where one set of page settings shows the wireless input numbered
 * CurrentWirelessInput, and bp_interface moves between inputs and pages. Selecting a different
 * input stores the page into the record of the input on screen, then loads the new record and
 * re-applies the page rules. Leaving the page stores the input and sets the current input to 0.
 * The sensor table cells mirror the code slots of the input on screen, and editSensorCell and
 * DECODE_BPD write to both.
 */
#include "editor/wireless_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/sections/wireless_codec.h"
#include "editor/wireless_rules.h"
#include "support/scripted_ui.h"

namespace karvelon {
namespace {

using test::ScriptedUi;

class WirelessPageTest : public ::testing::Test {
protected:
    WirelessPageTest() {
        // reset and applyAll put every wireless setting at its defaults, with no input on screen.
        rules.reset(model);
        rules.applyAll(model, ui);
        model.general.email.set("alarm@example.org");
    }

    // The person changes a setting on page 5; its rule follows.
    void click(CheckSetting& box, bool value) {
        box.set(value);
        rules.clicked(model, ui, box);
    }

    // What a person enters on the input on screen.
    void enter(const std::string& text, int delay, int output, int time) {
        click(page().active, true);
        page().smsText.set(text);
        page().entryDelay.set(delay);
        click(page().outputs[static_cast<std::size_t>(output - 1)].on, true);
        page().outputs[static_cast<std::size_t>(output - 1)].time.set(time);
    }

    // With 1 as the first argument, bp_interface selects an input. It returns kWirelessInputPage
    // when a new input is loaded and nullopt when nothing changes.
    std::optional<int> select(int input) { return bp_interface(model, ui, 1, input); }

    WirelessPageSettings& page() { return model.wireless.page; }
    WirelessInputRecord& record(int n) { return model.wireless.record(n); }
    int current() const { return model.wireless.CurrentWirelessInput; }

    EditorModel model;
    ScriptedUi ui;
    WirelessInputRules rules;
};

TEST_F(WirelessPageTest, returningToAnInputShowsWhatWasEnteredOnIt) {
    EXPECT_EQ(select(3), kWirelessInputPage);
    enter("Склад", 12, 2, 40);
    EXPECT_EQ(select(7), kWirelessInputPage);
    EXPECT_EQ(page().title.value(), "Беспроводной Вход 7");
    EXPECT_FALSE(page().active.value());  // input 7 is not in use: nothing of input 3 shows
    EXPECT_EQ(page().smsText.value(), "");
    enter("Гараж", 30, 5, 99);

    select(3);
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(page().title.value(), "Беспроводной Вход 3");
    EXPECT_TRUE(page().active.value());
    EXPECT_EQ(page().smsText.value(), "Склад");
    EXPECT_EQ(page().entryDelay.value(), 12);
    EXPECT_TRUE(page().outputs[1].on.value());
    EXPECT_EQ(page().outputs[1].time.value(), 40);
    EXPECT_FALSE(page().outputs[4].on.value());
    EXPECT_TRUE(page().outputs[1].time.enabled());  // the page's rules follow the loaded values

    EXPECT_EQ(record(7).smsText, "Гараж");
    EXPECT_EQ(record(7).outputs[4].time, 99);
    EXPECT_TRUE(record(7).outputs[4].on);
}

TEST_F(WirelessPageTest, selectingTheInputOnScreenAgainDoesNotReloadIt) {
    select(4);
    click(page().active, true);
    page().smsText.set("набирается");
    // Selecting the input already on screen returns nullopt and neither stores nor reloads, so
    // text being typed stays only on the page.
    EXPECT_EQ(select(4), std::nullopt);
    EXPECT_EQ(page().smsText.value(), "набирается");
    EXPECT_EQ(record(4).smsText, "");  // nothing stored either: the page is still being edited
}

TEST_F(WirelessPageTest, leavingPageFiveStoresTheInputAndLeavesNoneCurrent) {
    select(9);
    enter("Котельная", 0, 8, 250);
    // With 0 as the first argument, page 5 is left: the input on screen is stored, here with
    // output 8 at 250, and the call returns the second argument.
    EXPECT_EQ(bp_interface(model, ui, 0, 1), 1);
    EXPECT_EQ(current(), 0);
    EXPECT_TRUE(record(9).active);
    EXPECT_EQ(record(9).smsText, "Котельная");
    EXPECT_EQ(record(9).outputs[7].time, 250);

    // With no input current, page 5 is stored nowhere.
    page().smsText.set("потеряно");
    bp_interface(model, ui, 0, 14);
    for (const WirelessInputRecord& r : model.wireless.records) EXPECT_NE(r.smsText, "потеряно");
}

TEST_F(WirelessPageTest, anInvalidSelectionChangesNothing) {
    select(2);
    enter("Вход", 1, 1, 1);
    // Indices 0, 17 and -1 are refused, as is a first argument of 2. None of these calls stores
    // input 2 or changes the current input.
    for (int index : {0, 17, -1}) EXPECT_EQ(select(index), std::nullopt);
    EXPECT_EQ(bp_interface(model, ui, 2, 3), std::nullopt);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(record(2).smsText, "");
}

TEST_F(WirelessPageTest, anInputIsLoadedWithConfigLoadedHeldAtZero) {
    std::set<int> seen;
    // The listener records ConfigLoaded on every setting change. Loading must hold it at 0
    // throughout and restore 1 afterwards, and with it at 0 the output-use check stays quiet.
    model.registry.setListener([&](Setting&) { seen.insert(model.ConfigLoaded); });
    record(6).active = true;
    record(6).smsText = "Окно";
    record(6).outputs[0] = {true, 5, false, false};
    model.ConfigLoaded = 1;
    select(6);
    EXPECT_EQ(seen, std::set<int>{0});
    EXPECT_EQ(model.ConfigLoaded, 1);
    EXPECT_TRUE(page().outputs[0].on.value());
}

TEST_F(WirelessPageTest, anUnusedInputShowsThePhotoChoiceTicked) {
    record(12).photo = false;
    record(12).video = false;
    // A record with neither photo nor video loads with photo ticked, and the page stays disabled
    // because the input is not in use.
    select(12);
    EXPECT_TRUE(page().photo.value());
    EXPECT_FALSE(page().page.enabled());
}

TEST_F(WirelessPageTest, theSmsTextIsStoredCutToTwentyCharacters) {
    select(1);
    click(page().active, true);
    page().smsText.set("Движение в коридоре второго этажа");  // a loaded file may hold more than typing allows
    // Storing keeps only the first twenty characters, so here the stored text ends in a space.
    bp_interface(model, ui, 0, 6);
    EXPECT_EQ(record(1).smsText, "Движение в коридоре ");
}

TEST_F(WirelessPageTest, committingStoresTheInputAndKeepsItOnScreen) {
    select(10);
    click(page().active, true);
    page().smsText.set("Только что");
    model.ConfigLoaded = 0;
    // Committing stores the page without leaving it: the input stays current, the page keeps its
    // values and ConfigLoaded is untouched.
    commitCurrentWirelessInput(model);
    EXPECT_TRUE(record(10).active);
    EXPECT_EQ(record(10).smsText, "Только что");
    EXPECT_EQ(current(), 10);
    EXPECT_EQ(model.ConfigLoaded, 0);
    EXPECT_EQ(page().smsText.value(), "Только что");
}

TEST_F(WirelessPageTest, theSensorTableShowsTheSlotsOfTheInputOnScreen) {
    record(5).codes[0].text = "0102030405A6";
    record(5).codes[0].bytes = "\x01\x02\x03\x04\x05\xA6";
    // Selecting an input fills each cell from the slot of the same row, and empty slots give empty
    // cells.
    select(5);
    EXPECT_EQ(page().sensorCells[0].value(), "0102030405A6");
    EXPECT_EQ(page().sensorCells[1].value(), "");

    // A registration on the input on screen shows in the first free row.
    ASSERT_TRUE(DECODE_BPD(model, ui, 5, "1B4A7C2E0512"));
    EXPECT_EQ(page().sensorCells[1].value(), "1B4A7C2E3939");
    select(8);
    EXPECT_EQ(page().sensorCells[0].value(), "");
    EXPECT_EQ(page().sensorCells[1].value(), "");
}

TEST_F(WirelessPageTest, aCellLongerThanTwelveCharactersIsCutAndBindsItsSlot) {
    select(3);
    SensorCodeSlot& slot = record(3).codes[1];

    // Exactly twelve characters change only the cell. A longer text is cut to twelve and also
    // written to the slot, as text and as six bytes, one per pair of hex digits.
    ASSERT_TRUE(editSensorCell(model, ui, 2, "1A2B3C4D5E6F"));  // twelve: in the cell only, until written
    EXPECT_EQ(page().sensorCells[1].value(), "1A2B3C4D5E6F");
    EXPECT_TRUE(slot.empty());

    ASSERT_TRUE(editSensorCell(model, ui, 2, "1A2B3C4D5E6F7"));
    EXPECT_EQ(page().sensorCells[1].value(), "1A2B3C4D5E6F");
    EXPECT_EQ(slot.text, "1A2B3C4D5E6F");
    EXPECT_EQ(slot.bytes, "\x1A\x2B\x3C\x4D\x5E\x6F");

    // A stray character binds nothing: the write will name the row.
    ASSERT_TRUE(editSensorCell(model, ui, 3, "ZZ2B3C4D5E6F7"));
    // The slot still takes the text, but its bytes are set to six 0xFF bytes.
    EXPECT_EQ(record(3).codes[2].text, "ZZ2B3C4D5E6F");
    EXPECT_EQ(record(3).codes[2].bytes, std::string(6, '\xFF'));

    // Rows 6 and 0 are refused.
    EXPECT_FALSE(editSensorCell(model, ui, 6, "1A2B3C4D5E6F7"));
    EXPECT_FALSE(editSensorCell(model, ui, 0, "1A2B3C4D5E6F7"));
}

TEST_F(WirelessPageTest, withoutAnInputOnScreenTheSensorTableDoesNothing) {
    ASSERT_EQ(current(), 0);
    // With CurrentWirelessInput at 0, even a valid row is refused, and neither the cells nor any
    // record change.
    EXPECT_FALSE(editSensorCell(model, ui, 1, "1A2B3C4D5E6F7"));
    EXPECT_EQ(page().sensorCells[0].value(), "");
    for (const WirelessInputRecord& r : model.wireless.records) EXPECT_TRUE(r.codes[0].empty());
}

}  // namespace
}  // namespace karvelon
