/*
 * Checks the configuration write exchange against a virtual controller, from the clock and alarm
 * commands through the configuration-mode handshake, the erase, the block writes and the exit
 * command. Each test starts from the golden configuration with a fixed date and time, and from
 * device memory filled with a known byte. It drives the write through `write()`, then compares the
 * device memory with an image assembled separately by `expectedImage()`. It also checks the exact
 * command stream, the messages shown and the state the session is left in. Parameterised cases
 * cover a device that never enters configuration mode and one that never confirms the erase.
 */
#include "exchanges/config_write.h"

#include "config/image_assembly.h"
#include "config_transfer_fixture.h"
#include "exchanges/clock_exchange.h"
#include "support/golden_configuration.h"

using namespace karvelon;
using namespace karvelon::test;

namespace {

constexpr const char* kRepeat = "       Пожалуйста, повторите запись.";

class ConfigWriteTest : public ConfigTransferTest {
protected:
    // With PC sync off, the date and time set here are the ones sent to the module: 31.12.2014 and
    // 22:10:05 go out as "14/12/31,22:10:05+00", two-digit year first.
    ConfigWriteTest() {
        fillGoldenConfiguration(editor());
        GeneralSettings& g = editor().general;
        g.syncWithPc.set(false);
        g.date.set("31.12.2014");
        g.time.set("22:10:05");
        // What the device held before: the write must replace all of it.
        device.memory().fill(0x5A);
        // Zero keeps each answer whole; `AnswersArrivingOverTwoReadsStillCount` sets a nonzero
        // split to test answers that arrive in two reads.
        memory().splitAnswersBy = 0;
    }

    // `settle()` runs the shared timers until the exchange has finished, so the checks see the
    // final state and not the state right after the click returned.
    ConfigWrite::Outcome write() {
        const ConfigWrite::Outcome outcome = ConfigWrite(session).Button35Click();
        settle();
        return outcome;
    }

    // The image the editor's configuration makes, worked out without a device.
    ConfigurationImage expectedImage() {
        // A separate `Configuration` with a quiet UI builds the reference image from the golden
        // configuration alone, without the session or device under test, so a fault in the write
        // path cannot also change the expected bytes.
        ExchangeMode mode = mode::Idle;
        ScriptedUi quiet;
        Configuration reference(mode, quiet, {}, std::nullopt);
        fillGoldenConfiguration(reference.model());
        // If the Writing pass fails, the quiet UI's transcript shows why, and the returned image
        // would not be a valid reference.
        EXPECT_TRUE(reference.runPass(mode::Writing)) << quiet.transcript();
        return reference.AssembleWriteImage();
    }

    // Only the image's length is compared, from address zero, so device memory past the image is
    // not checked; the memory must be at least as long as the image.
    bool memoryHolds(const ConfigurationImage& image) {
        return std::equal(image.begin(), image.end(), device.memory().begin());
    }

    // Shared by every path that ends after configuration mode was entered: the session is idle,
    // Timer4 runs as the closing timer, the gauge is hidden, the simulated memory has left
    // configuration mode and the last command sent was "E\r".
    void expectEndedIdleOutOfConfigMode() {
        EXPECT_EQ(session.mode(), mode::Idle);
        EXPECT_TRUE(session.timers.Timer4.enabled());
        EXPECT_FALSE(session.Gauge1.visible());
        EXPECT_FALSE(memory().inConfigMode()) << "the device was left in configuration mode";
        EXPECT_TRUE(device.received().ends_with("E\r"));
    }
};

}  // namespace

TEST_F(ConfigWriteTest, DeviceMemoryBecomesTheAssembledImageAndTheModuleClockAndAlarmAreSet) {
    std::vector<int> gauge;
    // Positions are recorded only while the gauge is visible, so `gauge.back()` is the last
    // position shown during the write, which must equal the block count.
    session.Gauge1.onChange = [&](const Gauge& g) {
        if (g.visible()) gauge.push_back(g.position());
    };
    const Millis start = clock.now();

    ASSERT_EQ(write(), ConfigWrite::Outcome::Written) << ui.transcript();

    EXPECT_TRUE(memoryHolds(expectedImage()));
    // One erase and exactly one write of each block: on a clean run, no block is resent.
    EXPECT_EQ(memory().clears(), 1);
    for (int n = 0; n < kBlockCount; ++n) EXPECT_EQ(memory().writesOf(n), 1) << "block " << n;
    EXPECT_EQ(module().clock, "14/12/31,22:10:05+00");
    // 21:45 is already past at 22:10 on New Year's Eve: the alarm is the next day's.
    EXPECT_EQ(module().alarm, "15/01/01,21:45:00+00");

    const Bytes& sent = device.received();
    // The stream is split at "@CNFG\r": the module's clock and alarm commands come before it, and
    // the configuration-memory commands come after it.
    const std::size_t cnfg = sent.find("@CNFG\r");
    ASSERT_NE(cnfg, Bytes::npos);
    // "AT+QALARM=0" clears any old alarm before the new one is set, and "AT+QALARM?" reads it back
    // before configuration mode starts.
    EXPECT_EQ(sent.substr(0, cnfg),
              "AT+CCLK=\"14/12/31,22:10:05+00\"\rAT+QALARM=0\rAT+QALARM=1,\"15/01/01,21:45:00+00\",1,0\r"
              "AT+QALARM?\r");
    Bytes blocks;
    for (const Bytes& w : writeCommands(expectedImage())) blocks += w;
    // Block commands are rebuilt from the same reference image, so their order and contents must
    // match block for block, between "@CLEAR" and the final "E\r".
    EXPECT_EQ(sent.substr(cnfg), "@CNFG\r@CLEAR\r" + blocks + "E\r");

    EXPECT_TRUE(ui.saw("Запись конфигурации успешно завершена"));
    expectEndedIdleOutOfConfigMode();
    EXPECT_EQ(gauge.back(), kBlockCount);
    // Each block goes out one byte at a time, 2 ms after each byte and 50 ms after the first
    // 64: the device's flash keeps up with nothing faster.
    EXPECT_GE(clock.now() - start, kBlockCount * (131 * 2 + 50));
}

TEST_F(ConfigWriteTest, WithoutTheControlSignalOnlyTheAlarmIsCleared) {
    // With the control signal off, the clock is still set and the alarm is cleared, but no new
    // alarm is set or queried, so the alarm placed here must end up empty.
    editor().general.lifeSignal.set(false);
    module().alarm = "14/12/31,08:00:00+00";

    ASSERT_EQ(write(), ConfigWrite::Outcome::Written) << ui.transcript();

    EXPECT_TRUE(device.received().starts_with("AT+CCLK=\"14/12/31,22:10:05+00\"\rAT+QALARM=0\r@CNFG\r"));
    EXPECT_TRUE(module().alarm.empty());
}

TEST_F(ConfigWriteTest, ErrorResendsTheBlockUntilItIsConfirmed) {
    // Block 3 is refused twice and accepted on the third write; the progress text keeps the same
    // percentage and only the attempt counter changes from 0 to 1.
    memory().errorOnWriteFirstN = {{3, 2}};

    ASSERT_EQ(write(), ConfigWrite::Outcome::Written) << ui.transcript();

    EXPECT_EQ(memory().writesOf(3), 3);
    EXPECT_TRUE(ui.saw("Идет запись конфигурации...16% (попытка 0)")) << ui.transcript();
    EXPECT_TRUE(ui.saw("Идет запись конфигурации...16% (попытка 1)"));
    EXPECT_TRUE(memoryHolds(expectedImage()));
}

TEST_F(ConfigWriteTest, ErrorPastTheLimitEndsTheWrite) {
    // Block 0 is always refused: the first write plus `kAttemptLimit` resends are made before the
    // write stops, and block 1 is never sent.
    memory().errorOnWriteFirstN = {{0, 1000}};

    EXPECT_EQ(write(), ConfigWrite::Outcome::BlockRefused);

    EXPECT_EQ(memory().writesOf(0), ConfigWrite::kAttemptLimit + 1);
    EXPECT_EQ(memory().writesOf(1), 0);
    const std::string text = "Ошибка при записи в прибор.\r\nПожалуйста, повторите запись.";
    ASSERT_GE(ui.shown.size(), 2u);
    // The error text appears twice, and only the last one waits for the user (`wait == 1`).
    EXPECT_EQ(ui.shown[ui.shown.size() - 2].text, text);
    EXPECT_EQ(ui.shown.back().text, text);
    EXPECT_EQ(ui.shown.back().wait, 1);
    expectEndedIdleOutOfConfigMode();
}

TEST_F(ConfigWriteTest, UnconfirmedBlockEndsTheWriteNamingTheBlock) {
    // Block 5 is never confirmed; the message numbers blocks from one, so block index 5 appears as
    // "блок:6".
    memory().neverConfirmBlock = 5;

    EXPECT_EQ(write(), ConfigWrite::Outcome::Unconfirmed);

    EXPECT_EQ(memory().writesOf(5), 1) << "silence is waited out, not answered by resending";
    EXPECT_EQ(memory().writesOf(6), 0);
    EXPECT_TRUE(ui.saw("\r\nОшибка при записи в прибор. Нет подтверждения записи. блок:6\r\n" + std::string(kRepeat)))
        << ui.transcript();
    expectEndedIdleOutOfConfigMode();
}

// The device does not enter configuration mode, or does not erase what it holds.
struct MissingAnswer {
    // `what` names the generated test; `fault` configures the simulated memory to leave out one
    // answer.
    const char* what;
    void (*fault)(sim::ConfigMemory&);
    ConfigWrite::Outcome outcome;
    const char* message;
    // The command that went unanswered: it must be followed directly by "E\r", with no block in
    // between.
    const char* lastCommand;
};

class ConfigWriteMissingAnswerTest : public ConfigWriteTest, public ::testing::WithParamInterface<MissingAnswer> {};

TEST_P(ConfigWriteMissingAnswerTest, EndsTheWriteBeforeAnyBlockAndLeavesConfigurationMode) {
    const MissingAnswer& c = GetParam();
    c.fault(memory());

    EXPECT_EQ(write(), c.outcome);

    EXPECT_TRUE(ui.saw(c.message + std::string("\r\n") + kRepeat)) << ui.transcript();
    EXPECT_TRUE(device.received().ends_with(c.lastCommand + Bytes("E\r"))) << "no block may follow";
    // The fill byte from the constructor is still at address zero, so the write stopped before any
    // erase or block write reached memory.
    EXPECT_EQ(device.memory()[0], 0x5A) << "nothing erased or written";
    expectEndedIdleOutOfConfigMode();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConfigWriteMissingAnswerTest,
    ::testing::Values(MissingAnswer{"NoStartLine", [](sim::ConfigMemory& m) { m.silentOnConfigMode = true; },
                                    ConfigWrite::Outcome::NoStartLine,
                                    "Нет ответа о готовности к записи конфигурации...", "@CNFG\r"},
                      MissingAnswer{"NoClearOk", [](sim::ConfigMemory& m) { m.noClearOk = true; },
                                    ConfigWrite::Outcome::NoClearOk,
                                    "Ошибка при удалении предыдующей конфигурации...", "@CLEAR\r"}),
    [](const ::testing::TestParamInfo<MissingAnswer>& info) { return std::string(info.param.what); });

// Every block is written and matches the image; only the answer to leaving configuration mode is
// missing.
TEST_F(ConfigWriteTest, NoStopLineIsReportedAfterEveryBlockWasWritten) {
    memory().noStopLine = true;

    EXPECT_EQ(write(), ConfigWrite::Outcome::NoStopLine);

    EXPECT_TRUE(memoryHolds(expectedImage()));
    EXPECT_TRUE(ui.saw("НЕт ответа о снятии режима записи\r\nПожалуйста, повторите запись."));
    // The stream ends with two exit commands: one for the unanswered exit, and one sent by the
    // closing path checked in `expectEndedIdleOutOfConfigMode`.
    EXPECT_TRUE(device.received().ends_with("E\rE\r"));
    expectEndedIdleOutOfConfigMode();
}

TEST_F(ConfigWriteTest, AnswersArrivingOverTwoReadsStillCount) {
    memory().splitAnswersBy = 150;
    ASSERT_EQ(write(), ConfigWrite::Outcome::Written) << ui.transcript();
    EXPECT_TRUE(memoryHolds(expectedImage()));
    // Split answers must not count as missing confirmations: each block is still written once.
    for (int n = 0; n < kBlockCount; ++n) EXPECT_EQ(memory().writesOf(n), 1) << "block " << n;
}

TEST_F(ConfigWriteTest, RefusedPageSendsNothing) {
    // "7:" is not a valid time, so the general page refuses the configuration before anything
    // reaches the port and the session stays idle.
    editor().general.lifeSignalTime.set("7:");
    EXPECT_EQ(write(), ConfigWrite::Outcome::Refused);
    EXPECT_TRUE(ui.saw("Ошибка конфигурации общих параметров.")) << ui.transcript();
    EXPECT_TRUE(device.received().empty());
    EXPECT_EQ(session.mode(), mode::Idle);
}
