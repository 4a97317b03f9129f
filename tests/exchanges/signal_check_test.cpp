/*
 * Drives the signal check through a simulated dialogue with a GSM module and checks three things:
 * what it sends, how it ends and what it leaves on the display. Each test sets up the simulated
 * module or network, starts the check and runs the rig's clock until the port closes, then reads
 * the display back from the check.
 */
#include <gtest/gtest.h>

#include "dialogue_rig.h"
#include "exchanges/signal_check.h"
#include "sim/gsm_network.h"

using namespace karvelon;
using namespace karvelon::test;

namespace {

class SignalCheckTest : public ::testing::Test {
protected:
    sim::GsmModule& module() { return rig.feature<sim::GsmModule>(); }
    sim::GsmNetwork& network() { return rig.feature<sim::GsmNetwork>(); }

    // "Обновить", then time runs until the port is closed again.
    void check() {
        signal.start();
        ASSERT_TRUE(rig.runUntilClosed());
    }

    DialogueRig rig;
    // Declared after rig so that rig, whose session the check is given, is built first.
    SignalCheck signal{rig.session};
};

struct LevelCase {
    int level;
    int gauge;
    const char* label;
};

class SignalLevelTest : public SignalCheckTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SignalLevelTest, HomeNetworkShowsTheLevelOnGaugeAndLabel) {
    module().signalLevel = GetParam().level;
    check();
    EXPECT_EQ(signal.display().Gauge_Signal, GetParam().gauge);
    EXPECT_EQ(signal.display().Label_Signal, GetParam().label);
    EXPECT_FALSE(signal.display().buttonRed);
    EXPECT_EQ(signal.outcome(), SignalCheck::Outcome::LevelShown);
    // The registration query goes first and the level query follows it, each ended by CR alone.
    EXPECT_EQ(rig.device.received(), "AT+CREG?\rAT+CSQ\r");
}

// Every label is -113 + 2 × level dBm: 18 gives -77 and 0 gives -113, while 99 gives no reading.
// The gauges fit level × 99 / 31 rounded down: 18 gives 57, 7 gives 22 and 31 gives 99.
INSTANTIATE_TEST_SUITE_P(Levels, SignalLevelTest,
                         ::testing::Values(LevelCase{18, 57, "-77 dBm"}, LevelCase{7, 22, "-99 dBm"},
                                           LevelCase{99, 0, "нет связи"}, LevelCase{31, 99, "-51 dBm"},
                                           LevelCase{0, 0, "-113 dBm"}));

TEST_F(SignalCheckTest, ForeignNetworkIsShownInRedWithoutAskingTheLevel) {
    module().registrationStatus = 2;
    check();
    EXPECT_EQ(signal.display().Label_Signal, "чужая сеть");
    EXPECT_EQ(signal.display().Gauge_Signal, 0);
    EXPECT_TRUE(signal.display().buttonRed);
    EXPECT_EQ(rig.timesSent("AT+CSQ"), 0u);

    // The next check starts with the button's usual colour.
    module().registrationStatus = 1;
    check();
    EXPECT_FALSE(signal.display().buttonRed);
    // With status 1 back, the level is asked again, and the module's default level gives -77 dBm
    // as in the first check.
    EXPECT_EQ(signal.display().Label_Signal, "-77 dBm");
}

TEST_F(SignalCheckTest, RoamingEndsTheCheckWithoutAskingTheLevelAndLeavesTheDisplay) {
    check();
    const SignalDisplay before = signal.display();
    // Status 5 ends the check after the registration query. The level query count stays at the
    // first check's one, the display keeps the first check's values and no message is shown.
    module().registrationStatus = 5;
    check();
    EXPECT_EQ(rig.timesSent("AT+CSQ"), 1u);
    EXPECT_EQ(signal.registration(), "0,5");
    EXPECT_EQ(signal.outcome(), SignalCheck::Outcome::NotHomeNetwork);
    EXPECT_EQ(signal.display().Label_Signal, before.Label_Signal);
    EXPECT_EQ(signal.display().Gauge_Signal, before.Gauge_Signal);
    EXPECT_TRUE(rig.ui.shown.empty()) << rig.ui.transcript();
}

TEST_F(SignalCheckTest, LevelThatIsNoWholeNumberOfTheScaleChangesNothing) {
    check();
    ASSERT_EQ(signal.display().Label_Signal, "-77 dBm");
    // Each line breaks one rule. 45 and 999 are outside 0..31 and are not 99, -3 is negative, 1x
    // and the empty value are not whole numbers, and "+CSQ: 18" has no comma after its value.
    for (const char* line : {"+CSQ: 45,0", "+CSQ: -3,0", "+CSQ: 1x,0", "+CSQ: ,0", "+CSQ: 18", "+CSQ: 999,0"}) {
        network().signalLineOverride = line;
        check();
        EXPECT_EQ(signal.outcome(), SignalCheck::Outcome::UnreadableLevel) << line;
        EXPECT_EQ(signal.display().Label_Signal, "-77 dBm") << line;
        EXPECT_EQ(signal.display().Gauge_Signal, 57) << line;
    }
}

TEST_F(SignalCheckTest, AnswerThatIsNotARegistrationIsReported) {
    network().registrationLineOverride = "ERROR";
    check();
    EXPECT_TRUE(rig.ui.saw("Ошибка запроса уровня сигнала. Некорректный ответ от прибора")) << rig.ui.transcript();
    EXPECT_EQ(signal.outcome(), SignalCheck::Outcome::BadAnswer);
    EXPECT_EQ(rig.timesSent("AT+CSQ"), 0u);
}

TEST_F(SignalCheckTest, SilentModuleIsEndedByTheReplyTimer) {
    network().silent = true;
    signal.start();
    // At 9.9 s the session is still in Registration mode, so the reply timer has not ended the
    // check yet. The final run lets it fire, and the label then shows ".".
    rig.clock.advance(9'900);
    EXPECT_EQ(rig.session.mode(), mode::Registration);
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(signal.display().Label_Signal, ".");
}

TEST_F(SignalCheckTest, WithoutAnIdentifiedControllerNothingIsSent) {
    // An empty port name counts as no identified controller: start reports it, ends with
    // NoConnection and writes nothing to the device.
    rig.session.ConnectedPortName.clear();
    signal.start();
    EXPECT_TRUE(rig.ui.saw("Нет соединения с устройством. Проверьте подключение"));
    EXPECT_EQ(signal.outcome(), SignalCheck::Outcome::NoConnection);
    EXPECT_TRUE(rig.device.received().empty());
}

TEST(SignalLevelOf, ReadsTheValueBeforeTheFirstCommaAfterTheTag) {
    EXPECT_EQ(signalLevelOf("\n+CSQ: 18,0"), 18);
    // Spaces around the number are skipped. 99 passes as a level, while 32, being out of range,
    // and a reply with another tag give nothing.
    EXPECT_EQ(signalLevelOf("\n+CSQ:  7 ,99"), 7);
    EXPECT_EQ(signalLevelOf("\n+CSQ: 99,99"), 99);
    EXPECT_EQ(signalLevelOf("\n+CREG: 0,1"), std::nullopt);
    EXPECT_EQ(signalLevelOf("\n+CSQ: 32,0"), std::nullopt);
}

}  // namespace

namespace {

TEST_F(SignalCheckTest, CheckRightAfterTheLastOneIsNotEndedByItsClosingTimer) {
    signal.start();
    // The first check runs only until Idle, within 10 s, while Timer4 is still enabled. The second
    // start must then reach its own close rather than be cut short by that pending timer.
    ASSERT_TRUE(rig.clock.runUntil([&] { return rig.session.mode() == mode::Idle; }, 10'000));
    ASSERT_TRUE(rig.session.timers.Timer4.enabled());
    module().signalLevel = 7;
    signal.start();
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(signal.display().Label_Signal, "-99 dBm");
}

}  // namespace
