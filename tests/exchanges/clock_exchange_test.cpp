/*
 * Tests how the GSM module's clock and alarm replies are read into the general settings, and how
 * clock and alarm texts and their AT commands are built. Raw port bytes that include the module's
 * echo are first reduced to reply text by rawClockReplyText or rawAlarmReplyText, then applied.
 * Each apply returns whether the reply was its own. Dates pass between the editor's dd.MM.yyyy
 * form and the module's yy/MM/dd form, e.g. 23.05.2014 and 14/05/23.
 */
#include "exchanges/clock_exchange.h"

#include <gtest/gtest.h>

#include "config/conversions.h"
#include "editor/editor_model.h"
#include "sim/gsm_module.h"

using namespace karvelon;

namespace {

class ClockRepliesTest : public ::testing::Test {
protected:
    GeneralSettings& g() { return model.general; }
    EditorModel model;
};

}  // namespace

TEST_F(ClockRepliesTest, ClockReplySetsTimeAndDateAndStopsFollowingTheComputer) {
    g().syncWithPc.set(true);
    // A +CCLK reply also turns syncWithPc off, so the editor keeps the module's clock rather than
    // the computer's.
    EXPECT_TRUE(applyClockReply(g(), "\r\n+CCLK: \"14/05/23,12:34:56+00\"\r\n"));
    EXPECT_EQ(g().time.value(), "12:34:56");
    EXPECT_EQ(g().date.value(), "23.05.2014");
    EXPECT_FALSE(g().syncWithPc.value());
}

TEST_F(ClockRepliesTest, ClockReplyReadFromThePortWithTheModulesEcho) {
    const Bytes raw = sim::moduleReply("AT+CCLK?\r", {"+CCLK: \"15/12/29,10:22:33+00\""});
    EXPECT_TRUE(applyClockReply(g(), rawClockReplyText(raw)));
    EXPECT_EQ(g().time.value(), "10:22:33");
    EXPECT_EQ(g().date.value(), "29.12.2015");
}

TEST_F(ClockRepliesTest, ClockReplyWithoutCommaOnlyStopsFollowingTheComputer) {
    g().syncWithPc.set(true);
    g().time.set("01:02:03");
    g().date.set("04.05.2016");
    // The +CCLK prefix alone is enough to return true. Without a comma there is no date or time to
    // take, so both are left as they were.
    EXPECT_TRUE(applyClockReply(g(), "+CCLK: 0"));
    EXPECT_FALSE(g().syncWithPc.value());
    EXPECT_EQ(g().time.value(), "01:02:03");
    EXPECT_EQ(g().date.value(), "04.05.2016");
}

TEST_F(ClockRepliesTest, RepliesThatAreNotTheirsChangeNothing) {
    g().syncWithPc.set(true);
    g().lifeSignalTime.set("06:30");
    // Every one of these texts, including an empty one and a cut-short prefix, is rejected by both
    // parsers and leaves both fields untouched.
    for (const Bytes& text : {Bytes("ERROR"), Bytes("+CCL"), Bytes("OK"), Bytes()}) {
        EXPECT_FALSE(applyClockReply(g(), text)) << text;
        EXPECT_FALSE(applyAlarmReply(g(), text)) << text;
    }
    EXPECT_TRUE(g().syncWithPc.value());
    EXPECT_EQ(g().lifeSignalTime.value(), "06:30");
    // Nothing between the module's line ends: no clock answer to read.
    EXPECT_EQ(rawClockReplyText("AT+CCLK?\r"), "");
    // An ERROR answer with no reply lines gives alarm text that the parser rejects.
    EXPECT_FALSE(applyAlarmReply(g(), rawAlarmReplyText(sim::moduleReply("AT+QALARM?\r", {}, "ERROR"))));
}

TEST_F(ClockRepliesTest, AlarmReplySetsTheControlSignalTime) {
    const Bytes raw = sim::moduleReply("AT+QALARM?\r", {"+QALARM: 1,\"14/12/31,08:00:00+00\",1,0"});
    // Only the hours and minutes of the quoted time are kept, so 08:00:00 becomes 08:00.
    EXPECT_TRUE(applyAlarmReply(g(), rawAlarmReplyText(raw)));
    EXPECT_EQ(g().lifeSignalTime.value(), "08:00");
    // An answer too short to hold the time after its date leaves the field.
    EXPECT_TRUE(applyAlarmReply(g(), "+QALARM: 1,\"14/12/31\""));
    EXPECT_EQ(g().lifeSignalTime.value(), "08:00");
}

TEST(AlarmText, NextMomentTheClockShowsTheControlSignalTime) {
    struct Case {
        const char* control;
        const char* date;
        const char* time;
        std::optional<std::string> text;
    };
    // Each case gives the control time, the clock's date and time, and the expected module alarm
    // text. At 08:00:00 on 31.12.2014 the alarm moves to the next day, which rolls both month and
    // year to 15/01/01. Impossible dates or times, and an empty time, give no text.
    const std::vector<Case> cases = {
        {"08:00", "31.12.2014", "08:00:00", "15/01/01,08:00:00+00"},  // equal: tomorrow
        {"08:00", "31.12.2014", "07:59:59", "14/12/31,08:00:00+00"},  // seconds do not count
        {"22:00", "28.02.2015", "23:00:00", "15/03/01,22:00:00+00"},
        {"22:00", "28.02.2016", "23:00:00", "16/02/29,22:00:00+00"},  // leap year
        {"22:00", "30.04.2016", "23:00:00", "16/05/01,22:00:00+00"},
        {"0_:05", "10.06.2016", "00:00:00", "16/06/10,00:05:00+00"},  // "_" reads as "0"
        {"08:00", "00.00.0000", "07:00:00", std::nullopt},           // no date typed
        {"08:00", "31.02.2016", "07:00:00", std::nullopt},
        {"25:00", "10.06.2016", "07:00:00", std::nullopt},
        {"08:00", "10.06.2016", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeAlarmText(c.control, c.date, c.time), c.text) << c.control << " " << c.date << " " << c.time;
}

TEST(ClockCommands, SettingCommandsCarryTheTextsAsTheModuleReadsThem) {
    // 12:34:56 on 23.05.2014 becomes the module's 14/05/23,12:34:56 with a +00 suffix, in quotes.
    EXPECT_EQ(clockSetCommand(MakeClockText("23.05.2014", "12:34:56")), "AT+CCLK=\"14/05/23,12:34:56+00\"\r");
    // An unfilled date gives no clock text: the command goes out without a value.
    EXPECT_EQ(clockSetCommand(MakeClockText("__.__.____", "__:__:__")), "AT+CCLK=\r");
    EXPECT_EQ(alarmSetCommand("15/01/01,08:00:00+00"), "AT+QALARM=1,\"15/01/01,08:00:00+00\",1,0\r");
}

TEST_F(ClockRepliesTest, FollowingTheComputerWritesItsDateAndTime) {
    // Each field is zero-padded to two digits: day 7, month 3 and 9:05:01 show as 07.03.2016 and
    // 09:05:01.
    followComputerClock(g(), CalendarTime{2016, 3, 7, 9, 5, 1});
    EXPECT_EQ(g().date.value(), "07.03.2016");
    EXPECT_EQ(g().time.value(), "09:05:01");
}
