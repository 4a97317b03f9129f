#include "editor/output_use_check.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_ui.h"

namespace karvelon {
namespace {

using test::ScriptedUi;

constexpr int kRelay = 8;

class OutputUseCheckTest : public ::testing::Test {
protected:
    OutputUseCheckTest() { m.ConfigLoaded = 1; }

    // Wired input n in use, driving `output` (1..6, 7 the siren, 8 the relay).
    void wiredOn(int n, int output) {
        m.wiredInput(n).activate.set(true);
        m.wiredInput(n).outputs[static_cast<std::size_t>(output - 1)].use.set(true);
    }
    // Thermo sensor k on, its list at `item` (0..5 outputs 1..6, 6 the siren, 7 the relay).
    void thermoOn(int k, int item) {
        m.thermoSensor(k).on.set(true);
        m.thermoSensor(k).output.set(item);
    }
    // Zone k (0..15) in use, its list at `item` (0 "нет", 1..6, 7 the siren, 8 the relay).
    void zoneOn(int k, int item) {
        m.wireless.zone(k).power.set(true);
        m.wireless.zone(k).output.set(item);
    }
    // Stored wireless input j in use, driving `output`.
    void recordOn(int j, int output) {
        m.wireless.record(j).active = true;
        m.wireless.record(j).outputs[static_cast<std::size_t>(output - 1)].on = true;
    }

    std::string warning() const { return ui.shown.empty() ? std::string{} : ui.shown.back().text; }

    EditorModel m;
    ScriptedUi ui;
};

TEST_F(OutputUseCheckTest, aSecondSourceOnTheSameOutputIsNamedWithTheOthers) {
    wiredOn(1, 3);
    thermoOn(2, 2);
    control_all_output(m, ui, 3, "Вход1");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "выход уже используется: Вход1,ТД2,");
    EXPECT_EQ(ui.shown[0].wait, 0);  // advice only: nothing waits for it
}

TEST_F(OutputUseCheckTest, everyKindOfSourceInItsOrderAndWithItsText) {
    wiredOn(5, kRelay);
    thermoOn(6, 7);
    zoneOn(3, 8);
    m.wireless.CurrentWirelessInput = 9;
    m.wireless.page.active.set(true);
    m.wireless.page.outputs[7].on.set(true);
    recordOn(2, kRelay);
    recordOn(16, kRelay);
    EXPECT_EQ(outputUsers(m, kRelay).list, "Вход5,ТД6,БП (зона3)БП_вх9,БП_вх2,БП_вх16,");
    EXPECT_EQ(outputUsers(m, kRelay).count, 6);
}

TEST_F(OutputUseCheckTest, zoneAndSensorOnTheRelay) {
    zoneOn(7, 8);
    thermoOn(1, 7);
    control_all_output(m, ui, kRelay, "Беспроводные датчики (зона7)");
    EXPECT_EQ(warning(), "выход уже используется: ТД1,БП (зона7)");
    ui.shown.clear();
    control_all_output(m, ui, kRelay, "термодатчик №1 (управление температурой)");
    EXPECT_EQ(warning(), "выход уже используется: ТД1,БП (зона7)");
}

TEST_F(OutputUseCheckTest, allSixteenStoredWirelessInputsCount) {
    recordOn(12, 1);
    wiredOn(4, 1);
    control_all_output(m, ui, 1, "Вход4");
    EXPECT_EQ(warning(), "выход уже используется: Вход4,БП_вх12,");
}

TEST_F(OutputUseCheckTest, theInputOnPageFiveCountsAsThePageShowsIt) {
    recordOn(4, 2);  // what was stored before the person unticked output 2 on the page
    m.wireless.CurrentWirelessInput = 4;
    m.wireless.page.active.set(true);
    wiredOn(1, 2);
    EXPECT_EQ(outputUsers(m, 2).list, "Вход1,");
    m.wireless.page.outputs[1].on.set(true);
    EXPECT_EQ(outputUsers(m, 2).list, "Вход1,БП_вх4,");
}

TEST_F(OutputUseCheckTest, sourcesThatAreOffOrElsewhereDoNotCount) {
    m.wiredInput(2).outputs[4].use.set(true);  // box ticked, input not in use
    m.thermoSensor(3).output.set(4);            // sensor off
    m.wireless.zone(5).output.set(5);           // zone not in use
    m.wireless.record(6).outputs[4].on = true;  // input not in use
    m.wireless.page.active.set(true);           // page 5 with no input on screen
    m.wireless.page.outputs[4].on.set(true);
    wiredOn(1, 5);
    EXPECT_EQ(outputUsers(m, 5).count, 1);
    control_all_output(m, ui, 5, "Вход1");
    EXPECT_TRUE(ui.shown.empty()) << ui.transcript();
}

TEST_F(OutputUseCheckTest, quietCases) {
    wiredOn(3, 2);
    wiredOn(5, 2);
    wiredOn(1, 7);
    wiredOn(2, 7);
    struct Case {
        const char* what;
        int configLoaded;
        int output;
        const char* caller;
    };
    const Case cases[] = {
        {"no configuration loaded yet", 0, 2, "Вход3"},
        {"a box unticked only counts", 1, 2, ""},
        {"the siren may be shared", 1, 7, "Вход1"},
        {"no output", 1, 0, "Вход1"},
        {"no such output", 1, 9, "Вход1"},
        {"a list with nothing chosen", 1, -1, "Вход1"},
    };
    for (const Case& c : cases) {
        m.ConfigLoaded = c.configLoaded;
        control_all_output(m, ui, c.output, c.caller);
        EXPECT_TRUE(ui.shown.empty()) << c.what << "\n" << ui.transcript();
    }
}

}  // namespace
}  // namespace karvelon
