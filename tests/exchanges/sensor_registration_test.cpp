/*
 * Runs wireless sensor registration against the simulated test state. start() shows the
 * registration panel and sends @TEST1. A twelve-digit code from the device fills the first free
 * slot of the wireless input on screen, and the dialogue closes with @TEST0. Reports of any other
 * length are ignored until cancel(), and silence ends with the reply-timeout notice.
 */
#include <gtest/gtest.h>

#include "dialogue_rig.h"
#include "config/sections/wireless_codec.h"
#include "editor/wireless_page.h"
#include "exchanges/sensor_registration.h"
#include "sim/test_state.h"

using namespace karvelon;
using namespace karvelon::test;

namespace {

class SensorRegistrationTest : public ::testing::Test {
protected:
    // Every test starts with the wireless page on input 3, which is the record that registration
    // writes to.
    SensorRegistrationTest() { bp_interface(rig.model(), rig.ui, 1, 3); }

    sim::TestState& testState() { return rig.feature<sim::TestState>(); }
    WirelessInputRecord& input3() { return rig.model().wireless.record(3); }

    DialogueRig rig;
    SensorRegistration registration{rig.session, rig.replyTimers, rig.window};
};

TEST_F(SensorRegistrationTest, HeardSensorGoesIntoTheFirstFreeSlotOfTheInputOnScreen) {
    // Slot 1 and its cell already hold a code, so the heard code must go to slot 2, as text and as
    // the six bytes decoded from it.
    setSensorCode(input3().codes[0], rig.ui, 1, "111111111111");
    rig.model().wireless.page.sensorCells[0].set("111111111111");
    registration.start();
    EXPECT_TRUE(registration.Panel_REG_BP_Datchik);
    EXPECT_FALSE(rig.window.BitBtn2);
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(rig.device.received(), "@TEST1\r@TEST0\r");
    EXPECT_EQ(input3().codes[1].text, "AB12CD34EF56");
    EXPECT_EQ(input3().codes[1].bytes, Bytes("\xAB\x12\xCD\x34\xEF\x56", 6));
    EXPECT_EQ(rig.model().wireless.page.sensorCells[1].value(), "AB12CD34EF56");
    EXPECT_FALSE(registration.Panel_REG_BP_Datchik);
    EXPECT_TRUE(rig.window.BitBtn2);
    EXPECT_FALSE(testState().active());
}

TEST_F(SensorRegistrationTest, LineOfAnotherLengthIsIgnoredUntilCancelled) {
    // An eleven-character report is not taken as a code, so the dialogue keeps waiting in
    // SensorWrite.
    testState().reportOverride = "AB12CD34EF5";
    registration.start();
    rig.clock.advance(5'000);
    EXPECT_TRUE(registration.Panel_REG_BP_Datchik);
    EXPECT_EQ(rig.session.mode(), mode::SensorWrite);
    EXPECT_TRUE(input3().codes[0].empty());

    registration.cancel();
    EXPECT_FALSE(registration.Panel_REG_BP_Datchik);
    EXPECT_EQ(rig.session.mode(), mode::Idle);
    // The test state is off within 100 ms of the cancel.
    rig.clock.advance(100);
    EXPECT_FALSE(testState().active());
}

TEST_F(SensorRegistrationTest, SilenceEndsWithTheNoticeAndTakesThePanelDown) {
    testState().sensorCode.reset();
    registration.start();
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(rig.ui.questions, std::vector<std::string>{"НЕТ ответа от прибора. (БПД)"});
    EXPECT_FALSE(registration.Panel_REG_BP_Datchik);
    EXPECT_TRUE(rig.window.TreeView1);
}

}  // namespace
