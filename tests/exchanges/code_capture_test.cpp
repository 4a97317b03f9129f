/*
 * Tests the thermometer and touch-memory key code captures against a simulated code reader, inside
 * a dialogue rig with a virtual clock. Each capture starts for one sensor or key and sends its
 * request to the device. It ends when the reader's lines give a code, or when a watchdog fires and
 * the user is asked a question. The key capture also swaps the reading panel and page flags while
 * it runs, and can be cancelled. The reader's fields shape each scenario: missing lines, short
 * lines, waiting lines or an empty bus.
 */
#include <gtest/gtest.h>

#include "dialogue_rig.h"
#include "exchanges/key_capture.h"
#include "exchanges/thermo_capture.h"
#include "sim/code_reader.h"

using namespace karvelon;
using namespace karvelon::test;

namespace {

class CodeCaptureTest : public ::testing::Test {
protected:
    sim::CodeReader& reader() { return rig.feature<sim::CodeReader>(); }
    ThermoSensorSettings& sensor(int k) { return rig.model().thermoSensor(k); }
    TmKeySettings& key(int k) { return rig.model().tmKeys.key(k); }

    DialogueRig rig;
    // Both captures are built from rig's session, which already exists because rig is declared
    // first.
    ThermoCapture thermo{rig.session};
    KeyCapture keys{rig.session, rig.replyTimers};
};

TEST_F(CodeCaptureTest, ThermometerLinesGiveTheSensorsCodeAndTemperature) {
    thermo.start(2);
    EXPECT_EQ(rig.session.mode(), mode::ThermoCode);
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(rig.device.received(), "@GTTM");
    EXPECT_EQ(sensor(2).code.value(), "28FF4C6B5016048A");
    EXPECT_EQ(sensor(2).temperature.value(), "23");
    EXPECT_EQ(sensor(1).code.value(), "") << "only the sensor whose button was pressed";
    EXPECT_TRUE(rig.ui.shown.empty()) << rig.ui.transcript();
}

TEST_F(CodeCaptureTest, TemperatureWithoutItsUnitShowsNothing) {
    sensor(3).temperature.set("19");
    // Without its unit the -5 reading is not taken, and the earlier 19 is cleared rather than
    // kept.
    reader().temperature = -5;
    reader().temperatureWithoutUnit = true;
    thermo.start(3);
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(sensor(3).code.value(), "28FF4C6B5016048A");
    EXPECT_EQ(sensor(3).temperature.value(), "");
}

TEST_F(CodeCaptureTest, MissingTemperatureLineStillEndsByTheWatchdog) {
    reader().noTemperatureLine = true;
    thermo.start(1);
    // The code arrives first, but the capture stays in ThermoCode until the watchdog closes it for
    // the missing temperature line.
    ASSERT_TRUE(rig.clock.runUntil([&] { return thermo.codeCaptured(); }, 1000));
    EXPECT_EQ(rig.session.mode(), mode::ThermoCode);
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(rig.ui.questions, std::vector<std::string>{"НЕТ ответа от ТЕРМОДАТЧИКА"});
    EXPECT_EQ(sensor(1).code.value(), "28FF4C6B5016048A");
}

TEST_F(CodeCaptureTest, EmptyBusEndsByTheWatchdogWithTheCodeUntouched) {
    sensor(4).code.set("0011223344556677");
    reader().thermometerCode.reset();
    thermo.start(4);
    // 9.9 s after the start the watchdog has not yet fired, so no question is asked yet.
    rig.clock.advance(9'900);
    EXPECT_TRUE(rig.ui.questions.empty());
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(rig.ui.questions, std::vector<std::string>{"НЕТ ответа от ТЕРМОДАТЧИКА"});
    EXPECT_EQ(sensor(4).code.value(), "0011223344556677");
}

TEST_F(CodeCaptureTest, KeyLineGivesTheKeysCodeAndGivesThePageBack) {
    keys.start(3);
    // While a key is read the reading panel is shown and the page flag is off. Both flip back once
    // the port closes.
    EXPECT_TRUE(keys.Panel_keyRead);
    EXPECT_FALSE(keys.TabSheet5);
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(rig.device.received(), "@GTIB");
    EXPECT_EQ(key(3).code.value(), "01A2B3C4D5E6F708");
    EXPECT_FALSE(keys.Panel_keyRead);
    EXPECT_TRUE(keys.TabSheet5);
    EXPECT_TRUE(rig.ui.questions.empty()) << rig.ui.transcript();
}

struct WatchdogCase {
    int key;
    Millis waitingLineAt;
    Millis watchdog;
};

class KeyWatchdogTest : public CodeCaptureTest, public ::testing::WithParamInterface<WatchdogCase> {};

TEST_P(KeyWatchdogTest, WaitingLineRestartsTheWatchdog) {
    const WatchdogCase c = GetParam();
    reader().waitingLinesAt = {c.waitingLineAt};
    reader().keyCode.reset();
    keys.start(c.key);
    // For case {1, 15000, 20000} the clock runs to 34 900 ms, 100 ms short of the watchdog counted
    // from the waiting line. The next 200 ms cross it.
    rig.clock.advance(c.waitingLineAt + c.watchdog - 100);
    EXPECT_TRUE(rig.ui.questions.empty()) << "the watchdog counts from the waiting line";
    EXPECT_EQ(rig.session.mode(), mode::KeyCode);
    rig.clock.advance(200);
    EXPECT_EQ(rig.ui.questions, std::vector<std::string>{"НЕТ ответа при чтении ТМ ключей"});
    EXPECT_FALSE(keys.Panel_keyRead);
    EXPECT_TRUE(keys.TabSheet5);
    ASSERT_TRUE(rig.runUntilClosed());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyWatchdogTest, ::testing::Values(WatchdogCase{1, 15'000, 20'000}, WatchdogCase{5, 8'000, 10'000}));

TEST_F(CodeCaptureTest, ShortKeyLineIsIgnored) {
    key(2).code.set("0011223344556677");
    reader().shortKeyLine = true;
    keys.start(2);
    // Within 5 s a short key line is neither taken as a code nor allowed to end the capture.
    rig.clock.advance(5'000);
    EXPECT_EQ(key(2).code.value(), "0011223344556677");
    EXPECT_TRUE(keys.Panel_keyRead);
    EXPECT_EQ(rig.session.mode(), mode::KeyCode);

    // "Отмена" lets the port go at once.
    keys.cancel();
    EXPECT_FALSE(rig.port.Connected());
    EXPECT_EQ(rig.session.mode(), mode::PortClosed);
    EXPECT_FALSE(keys.Panel_keyRead);
    EXPECT_TRUE(keys.TabSheet5);
}

TEST_F(CodeCaptureTest, WithoutAnIdentifiedControllerNothingIsSent) {
    // An empty port name means no controller is identified, so neither capture starts or shows its
    // panel.
    rig.session.ConnectedPortName.clear();
    keys.start(1);
    thermo.start(1);
    EXPECT_TRUE(rig.device.received().empty());
    EXPECT_FALSE(keys.Panel_keyRead);
    EXPECT_EQ(rig.session.mode(), mode::Idle);
}

}  // namespace
