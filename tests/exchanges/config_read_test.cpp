/*
 * Tests the configuration read end to end against the virtual controller, whose memory starts as
 * the golden image. read() runs the read dialogue and lets its last command reach the device.
 * Tests then compare the bytes sent, the outcome, the messages and an editor snapshot against a
 * reference built by applying an image with no device. Faults set on the simulated memory and
 * module cover retries, failed blocks, a silent start, split answers and an alarm error.
 * expectEndedIdleWithIdleTimeouts checks the state the read must leave once it ran: idle mode and
 * timers, idle port timeouts, a hidden gauge, and the device out of configuration mode.
 */
#include "exchanges/config_read.h"

#include "config_transfer_fixture.h"

using namespace karvelon;
using namespace karvelon::test;

namespace {

class ConfigReadTest : public ConfigTransferTest {
protected:
    ConfigReadTest() {
        const ConfigurationImage golden = goldenImage();
        std::copy(golden.begin(), golden.end(), device.memory().begin());
    }

    ConfigRead::Outcome read() {
        // The outcome comes from the click itself. settle() then advances the clock so the final
        // exit command is delivered before the test inspects the device.
        const ConfigRead::Outcome outcome = ConfigRead(session).Button36Click();
        settle();
        return outcome;
    }

    // What the editor shows after a read of `image` that went through, worked out without a
    // device.
    std::map<std::string, std::string> editorAfterReading(const ConfigurationImage& image) {
        ExchangeMode mode = mode::Idle;
        ScriptedUi quiet;
        // A second configuration with its own idle mode, a quiet UI and no device. Its snapshot is
        // what the editor should show once the image is applied.
        Configuration reference(mode, quiet, {}, std::nullopt);
        reference.applyRead(image);
        return snapshot(reference.model());
    }

    void expectEndedIdleWithIdleTimeouts() {
        EXPECT_EQ(session.mode(), mode::Idle);
        EXPECT_TRUE(session.timers.Timer4.enabled());
        EXPECT_TRUE(port.Timeouts().readReturnsAtOnce()) << "the read's own timeouts were left on the port";
        EXPECT_FALSE(session.Gauge1.visible());
        EXPECT_FALSE(memory().inConfigMode()) << "the device was left in configuration mode";
    }
};

}  // namespace

TEST_F(ConfigReadTest, ReadsAllBlocksInOrderAndShowsTheDevicesConfiguration) {
    std::vector<int> gauge;
    session.Gauge1.onChange = [&](const Gauge& g) {
        if (g.visible()) gauge.push_back(g.position());
    };

    ASSERT_EQ(read(), ConfigRead::Outcome::Read) << ui.transcript();

    // The module's clock and alarm questions, configuration mode, 24 requests, the exit.
    Bytes expected = "AT+CCLK?\rAT+QALARM?\r@CNFG\r";
    // One request per block, in block order, between the @CNFG entry and the E exit.
    for (int n = 0; n < kBlockCount; ++n) expected += blockReadCommand(n);
    expected += "E\r";
    EXPECT_EQ(device.received(), expected);
    EXPECT_NE(device.received().find(Bytes{'R', '\x0D', '\r'}), Bytes::npos) << "block 13 is sent as the byte 0x0D";

    auto after = snapshot(editor());
    auto reference = editorAfterReading(goldenImage());
    // The clock fields show the device's clock; everything else is what the image says.
    EXPECT_EQ(editor().general.date.value(), "29.12.2015");
    EXPECT_EQ(editor().general.time.value(), "10:22:33");
    // The clock fields come from the module's clock rather than the image, so both snapshots drop
    // them before comparing.
    for (const char* clockField : {"edit_date", "Edit_time"}) after.erase(clockField), reference.erase(clockField);
    EXPECT_EQ(after, reference) << differences(after, reference);
    EXPECT_EQ(editor().ConfigLoaded, 1);

    EXPECT_TRUE(ui.saw("Чтение конфигурации завершено."));
    EXPECT_EQ(ui.shown.back().wait, 1);
    expectEndedIdleWithIdleTimeouts();
    // The gauge is shown from 0 up to kBlockCount.
    EXPECT_EQ(gauge.front(), 0);
    EXPECT_EQ(gauge.back(), kBlockCount);
}

TEST_F(ConfigReadTest, BlockGoodOnItsTwelfthAttemptCompletesAndTheNextBlockStartsAfresh) {
    // Blocks 5 and 6 each fail their checksum 11 times. Block 6 still succeeds on its 12th read,
    // which shows the attempt count restarts for each block, and block 7 is read just once.
    memory().badChecksumFirstN = {{5, 11}, {6, 11}};

    ASSERT_EQ(read(), ConfigRead::Outcome::Read) << ui.transcript();

    EXPECT_EQ(memory().readsOf(5), 12);
    EXPECT_EQ(memory().readsOf(6), 12);
    EXPECT_EQ(memory().readsOf(7), 1);
    EXPECT_EQ(editor().general.email.value(), "ohrana.dachi@example.ru");
    expectEndedIdleWithIdleTimeouts();
}

// A block that never comes good, by a wrong checksum or by silence.
class ConfigReadBlockFailureTest : public ConfigReadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConfigReadBlockFailureTest, TwelveFailedAttemptsEndWithTheMessageAndLeaveTheEditorAsItWas) {
    // true makes block 5 fail its checksum all 12 times; false makes the device never answer it.
    if (GetParam()) memory().badChecksumFirstN = {{5, 12}};
    else memory().neverAnswerBlock = 5;
    // The editor's clock follows the computer; a failed read must not stop that.
    editor().general.date.set("01.02.2016");
    editor().general.time.set("11:12:13");
    const auto before = snapshot(editor());

    // The read stops at block 5, so block 6 is never requested. The last bytes sent are block 5's
    // request and the exit, and the editor snapshot, clock fields included, is unchanged.
    EXPECT_EQ(read(), ConfigRead::Outcome::BlockFailed);

    EXPECT_EQ(memory().readsOf(5), ConfigRead::kAttemptsPerBlock);
    EXPECT_EQ(memory().readsOf(6), 0);
    EXPECT_TRUE(ui.saw("Чтение завершено неудачно.\r\nПожалуйста, повторите чтение."));
    EXPECT_EQ(ui.shown.back().wait, 1);
    const auto after = snapshot(editor());
    EXPECT_EQ(after, before) << differences(before, after);
    EXPECT_TRUE(device.received().ends_with(blockReadCommand(5) + "E\r"));
    expectEndedIdleWithIdleTimeouts();
}

INSTANTIATE_TEST_SUITE_P(WrongChecksumOrSilence, ConfigReadBlockFailureTest, ::testing::Bool());

TEST_F(ConfigReadTest, NoStartLineLeavesConfigurationModeAndTheEditorAlone) {
    // The device stays silent after @CNFG, so the dialogue sends only the exit and reports that no
    // answer came.
    memory().silentOnConfigMode = true;
    const auto before = snapshot(editor());

    EXPECT_EQ(read(), ConfigRead::Outcome::NoStartLine);

    EXPECT_TRUE(ui.saw("Нет ответа от прибора."));
    EXPECT_EQ(sentAfter("@CNFG\r"), "E\r") << "no block may be asked for";
    const auto after = snapshot(editor());
    EXPECT_EQ(after, before) << differences(before, after);
    // The reply timer stays armed and ends the dialogue's message later.
    EXPECT_TRUE(session.timers.Timer3.enabled());
    EXPECT_EQ(session.mode(), mode::Idle);
    EXPECT_TRUE(port.Timeouts().readReturnsAtOnce());
}

TEST_F(ConfigReadTest, StartLineArrivingOverTwoReadsIsRecognised) {
    // splitAnswersBy 150 delivers each answer over two reads, so the start line has to be
    // recognised across both.
    memory().splitAnswersBy = 150;
    EXPECT_EQ(read(), ConfigRead::Outcome::Read) << ui.transcript();
}

TEST_F(ConfigReadTest, ErrorToTheAlarmQuestionDoesNotStopTheRead) {
    module().alarm = "16/01/02,07:15:00+00";
    moduleClock().errorOnAlarmQuery = true;

    ASSERT_EQ(read(), ConfigRead::Outcome::Read) << ui.transcript();

    // Block 23, the last of the 24, is still read once.
    EXPECT_EQ(memory().readsOf(23), 1);
    // The control-signal time is the image's, whatever the module said.
    EXPECT_EQ(editor().general.lifeSignalTime.value(), "21:45");
}

TEST_F(ConfigReadTest, NoPortSendsNothing) {
    // Without a port name the read returns NotStarted before any byte goes out.
    session.ConnectedPortName.clear();
    EXPECT_EQ(read(), ConfigRead::Outcome::NotStarted);
    EXPECT_TRUE(ui.saw("Нет соединения с устройством. Проверьте подключение"));
    EXPECT_TRUE(device.received().empty());
    EXPECT_TRUE(port.Timeouts().readReturnsAtOnce());
}

TEST_F(ConfigReadTest, BlankDeviceIsReportedEmptyAndTheEditorTakesItsDefaults) {
    // An all-0xFF memory is read as an empty configuration. The editor must then match the blank
    // image applied with no device, clock fields aside.
    device.memory().fill(0xFF);
    ASSERT_EQ(read(), ConfigRead::Outcome::Read);
    EXPECT_TRUE(ui.saw("Считана пустая конфигурация."));
    auto after = snapshot(editor());
    auto reference = editorAfterReading(blankImage());
    for (const char* clockField : {"edit_date", "Edit_time"}) after.erase(clockField), reference.erase(clockField);
    EXPECT_EQ(after, reference) << differences(after, reference);
}
