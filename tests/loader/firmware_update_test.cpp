// The firmware update end to end, in virtual time, against the virtual controller's loader.
#include <gtest/gtest.h>

#include <algorithm>

#include "exchanges/foreign_format.h"
#include "exchanges/link_rig.h"
#include "loader/loader_entry.h"
#include "sim/config_memory.h"
#include "sim/loader_mode.h"

using namespace karvelon;
using namespace karvelon::loader;
using karvelon::test::occurrences;
using karvelon::test::ScriptedUi;
using karvelon::test::SimulatedPortList;

namespace {

Bytes blockData(int k) {
    Bytes data;
    for (std::size_t i = 0; i < BlockSize; ++i) data += static_cast<char>((i * 31 + k * 17 + i / 7) & 0xFF);
    return data;
}

Bytes command(int k) { return Bytes{'W', static_cast<char>(k)} + blockData(k); }

BlockCommands allBlocks() {
    BlockCommands blocks;
    for (int k = 0; k < BlockCount; ++k) blocks[static_cast<std::size_t>(k)] = command(k);
    return blocks;
}

// A session on COM3 with the virtual controller behind it; the person at the controller
// fits and removes the loader jumper as the program asks.
struct FirmwareUpdate : ::testing::Test {
    // Members are built in declaration order, so the clock, UI and device exist before the port,
    // session, timers and entry that take them by reference; moving a member above what it uses
    // breaks construction.
    VirtualClock clock;
    ScriptedUi ui;
    sim::VirtualController device;
    // The reference binds to the loader feature of the device declared just above; every test sets
    // up faults through it.
    sim::LoaderMode& loader = *device.feature<sim::LoaderMode>();
    sim::JumperHands hands{ui, loader};
    sim::SimulatedPort port{clock};
    SimulatedPortList ports{port};
    DeviceSession session{clock, hands, port, ports, std::nullopt};
    ReplyTimers replyTimers{session};
    ForeignFormatWatch foreignFormat{session};
    LoaderEntry entry{session, replyTimers};

    FirmwareUpdate() {
        port.attach("COM3", device);
        session.ConnectedPortName = "COM3";
        // By default the jumper question is answered Ok; the declining test replaces this with No.
        ui.answers = {Answer::Ok};
    }

    // Starts the update with a supplier returning the given blocks, then runs virtual time until
    // the outcome counts as ended; false means 600000 virtual ms passed first.
    bool run(const BlockCommands& blocks, Millis limit = 600'000) {
        entry.BitBtn6Click([&] { return std::optional<BlockCommands>(blocks); });
        return clock.runUntil([&] { return updateEnded(entry.outcome()); }, limit);
    }
    // The closing timer has let the port go.
    bool settle() {
        // Waits up to 30000 virtual ms for the port to close and Timer4 to stop, so checks made
        // after it see the fully closed session.
        return clock.runUntil([&] { return !port.Connected() && !session.timers.Timer4.enabled(); }, 30'000);
    }

    // Every way out leaves the line as the other dialogues expect it.
    void expectIdleLine() {
        // Baud 38400, no break, Timer3 at 10000 and both programming timers off; each ending, good
        // or bad, is checked against this.
        EXPECT_EQ(port.GetBaudRate(), BaudRate::br38400);
        EXPECT_FALSE(port.breakOn());
        EXPECT_EQ(session.timers.Timer3.interval(), 10000);
        EXPECT_FALSE(session.timers.Timer_Prog.enabled());
        EXPECT_FALSE(session.timers.Timer_Prog_Write.enabled());
    }

    int count(const std::string& text) const {
        // Counts shown texts equal to the given one in full, so a longer text that only begins
        // with it is not counted.
        return static_cast<int>(std::count_if(ui.shown.begin(), ui.shown.end(), [&](const auto& s) { return s.text == text; }));
    }
};

// The block number here counts from one: a bad read-back of block index 5 shows this message with
// 6.
std::string wrongBlock(int n) { return "Ошибка записи программы. Блок " + std::to_string(n) + " записан неверно"; }

// The bool parameter feeds loader.misspelledAnswer, so the full update runs against both forms of
// the loader's answer.
class FullUpdate : public FirmwareUpdate, public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(FullUpdate, EveryBlockLandsInFirmwareMemoryAndConfigurationIsCleared) {
    loader.misspelledAnswer = GetParam();
    // Filling memory with 0x42 makes the clear visible: the check below wants every byte at 0xFF
    // afterwards.
    device.memory().fill(0x42);
    const BlockCommands blocks = allBlocks();
    ASSERT_TRUE(run(blocks)) << ui.transcript();

    EXPECT_EQ(entry.outcome(), UpdateOutcome::Completed) << ui.transcript();
    for (int k = 0; k < BlockCount; ++k) {
        EXPECT_EQ(loader.block(k), blockData(k)) << "block " << k;
        // One write and one read-back per block shows that no block was resent on a clean run.
        EXPECT_EQ(loader.writesOf(k), 1) << "block " << k;
        EXPECT_EQ(loader.readsOf(k), 1) << "block " << k;
    }
    EXPECT_EQ(device.feature<sim::ConfigMemory>()->clears(), 1);
    EXPECT_TRUE(std::all_of(device.memory().begin(), device.memory().end(), [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_FALSE(loader.active()) << "restarted into the new firmware";

    // The jumper was asked for, the DTR pulse came after the answer, then the removal.
    ASSERT_GE(ui.questions.size(), 2u);
    EXPECT_EQ(ui.questions[0], LoaderEntry::kJumperQuestion);
    EXPECT_EQ(ui.questions[1], "Удалите перемычку");
    EXPECT_EQ(loader.restarts(), 2);

    // Progress is shown from 0% up to 99% but never 100%; the completion message takes its place
    // as the last text.
    EXPECT_TRUE(ui.saw("Идет запись программы...0%"));
    EXPECT_TRUE(ui.saw("Идет запись программы...99%"));
    EXPECT_FALSE(ui.saw("Идет запись программы...100%"));
    std::vector<std::string> restartNotices;
    for (const auto& s : ui.shown)
        if (s.text.starts_with("перезапуск прибора")) restartNotices.push_back(s.text);
    // Exactly six restart notices, numbered in order, with none skipped or repeated.
    EXPECT_EQ(restartNotices, (std::vector<std::string>{"перезапуск прибора...(п.1)", "перезапуск прибора...(п.2)",
                                                         "перезапуск прибора...(п.3)", "перезапуск прибора...(п.4)",
                                                         "перезапуск прибора...(п.5)", "перезапуск прибора...(п.6)"}));
    EXPECT_EQ(ui.shown.back().text, "Запись программы завершена");
    expectIdleLine();
    EXPECT_EQ(session.mode(), mode::Idle);
    // LoaderStep is checked only after settle, once the closing timer has run.
    ASSERT_TRUE(settle());
    EXPECT_EQ(session.LoaderStep, 0);
}

INSTANTIATE_TEST_SUITE_P(EitherSpelling, FullUpdate, ::testing::Bool());

TEST_F(FirmwareUpdate, BlockReadBackWrongTwiceIsResentAndUpdateCompletes) {
    // The first two read-backs of block 5 are wrong, so it is written three times and shows the
    // block-6 message twice before block 6 is written once.
    loader.badReadBackFirstN[5] = 2;
    ASSERT_TRUE(run(allBlocks()));
    EXPECT_EQ(entry.outcome(), UpdateOutcome::Completed) << ui.transcript();
    EXPECT_EQ(loader.writesOf(5), 3);
    EXPECT_EQ(loader.writesOf(6), 1);
    EXPECT_EQ(count(wrongBlock(6)), 2);
    EXPECT_EQ(loader.block(5), blockData(5));
}

TEST_F(FirmwareUpdate, BlockNeverRightStopsAfterTenResendsWithLoaderLeftRunning) {
    // 1000 bad read-backs is more than the resend limit allows, so block 7 is never accepted.
    loader.badReadBackFirstN[7] = 1000;
    ASSERT_TRUE(run(allBlocks()));
    EXPECT_EQ(entry.outcome(), UpdateOutcome::BlockNeverRight);
    // One first write plus kMaxResends resends; block 8 is never reached.
    EXPECT_EQ(loader.writesOf(7), 1 + FirmwareTransfer::kMaxResends);
    EXPECT_EQ(loader.writesOf(8), 0);
    // Each failed read-back shows the message, including the last one that ends the update, so the
    // count matches the writes.
    EXPECT_EQ(count(wrongBlock(8)), 1 + FirmwareTransfer::kMaxResends);
    ASSERT_FALSE(ui.shown.empty());
    const auto& last = ui.shown.back();
    EXPECT_EQ(last.wait, 1);
    EXPECT_TRUE(last.text.starts_with(wrongBlock(8) + "\r\n")) << last.text;
    EXPECT_NE(last.text.find("не выполнено"), std::string::npos) << last.text;
    EXPECT_FALSE(ui.saw("Запись программы завершена"));
    // With the update unfinished, no @CNFG command goes to the device.
    EXPECT_EQ(occurrences(device.received(), "@CNFG"), 0u);
    EXPECT_TRUE(loader.active()) << "the loader waits for the next attempt";
    expectIdleLine();
    EXPECT_TRUE(settle());
}

TEST_F(FirmwareUpdate, NoToJumperQuestionSendsNothingAndLeavesDtrLow) {
    ui.answers = {Answer::No};
    ASSERT_TRUE(run(allBlocks()));
    EXPECT_EQ(entry.outcome(), UpdateOutcome::Declined);
    EXPECT_EQ(ui.questions, std::vector<std::string>{LoaderEntry::kJumperQuestion});
    // Advancing 5000 ms gives any pending timer a chance to send something before the device's
    // received bytes are checked.
    clock.advance(5000);
    EXPECT_TRUE(device.received().empty());
    EXPECT_FALSE(port.dtr());
    EXPECT_FALSE(loader.active());
    EXPECT_EQ(session.mode(), mode::Idle);
    EXPECT_FALSE(port.Connected());
    expectIdleLine();
}

TEST_F(FirmwareUpdate, SilentLoaderEndsAfterOneSecondWithoutActivation) {
    loader.loaderSilent = true;
    ASSERT_TRUE(run(allBlocks()));
    EXPECT_EQ(entry.outcome(), UpdateOutcome::NoLoader);
    EXPECT_EQ(ui.questions.back(), "LOADER. Нет активизации!!! ");
    // The hail went out every 100 ms for that second, at the loader's speed.
    const std::size_t hails = occurrences(device.received(), LoaderEntry::kBanner);
    // Hailing every 100 ms for one second gives 9 or 10 hails, depending on whether one falls on
    // each edge of the second.
    EXPECT_GE(hails, 9u);
    EXPECT_LE(hails, 10u);
    EXPECT_EQ(loader.writesOf(0), 0);
    expectIdleLine();
    EXPECT_TRUE(settle());
    // expectIdleLine checks only Timer3's interval; here the timer is also required to be off once
    // the port has closed.
    EXPECT_FALSE(session.timers.Timer3.enabled());
}

TEST_F(FirmwareUpdate, LoaderInUpdateConfigIsRestartedAndLeftAlone) {
    loader.inUpdateConfig = true;
    ASSERT_TRUE(run(allBlocks()));
    EXPECT_EQ(entry.outcome(), UpdateOutcome::LoaderInConfigMode);
    EXPECT_EQ(loader.writesOf(0), 0);
    // The reset pulse, then the break, which is released again on the way out.
    const auto& changes = port.lineChanges();
    // Finds the first change that turns the break line on; expectIdleLine then shows it was turned
    // off again.
    const auto breakOn = std::find_if(changes.begin(), changes.end(), [](const auto& c) {
        return c.line == sim::SimulatedPort::Line::Break && c.on;
    });
    ASSERT_NE(breakOn, changes.end());
    EXPECT_EQ(loader.restarts(), 2);
    expectIdleLine();
    EXPECT_EQ(session.mode(), mode::Idle);
    EXPECT_EQ(ui.questions.size(), 1u) << "no message of its own";
}

TEST_F(FirmwareUpdate, OtherLoaderAnswerStopsHailAtNextTickQuietly) {
    loader.loaderSilent = true;
    entry.BitBtn6Click([] { return std::optional<BlockCommands>(allBlocks()); });
    // 250 ms falls inside the hail phase, with the silent loader still being hailed.
    clock.advance(250);
    ASSERT_EQ(session.mode(), mode::LoaderBanner);
    // The packet goes straight into the dispatcher, and the outcome is checked before time moves,
    // so it is set at once.
    session.dispatcher.ComDataPacket1Packet("bootloader 2.0");
    EXPECT_EQ(entry.outcome(), UpdateOutcome::UnexpectedAnswer);
    // Hails counted now must not grow across one more 100 ms period, showing the hail timer was
    // stopped.
    const std::size_t hails = occurrences(device.received(), LoaderEntry::kBanner);
    clock.advance(100);
    EXPECT_FALSE(session.timers.Timer_Prog.enabled());
    EXPECT_EQ(occurrences(device.received(), LoaderEntry::kBanner), hails);
    EXPECT_TRUE(settle());
    EXPECT_EQ(ui.questions.size(), 1u) << ui.transcript();
    expectIdleLine();
}

TEST_F(FirmwareUpdate, BlocksMissingFromFileAreSkipped) {
    BlockCommands blocks;
    // Only commands 0 to 9 are filled; the other slots keep their default value and are expected
    // to be skipped.
    for (int k = 0; k < 10; ++k) blocks[static_cast<std::size_t>(k)] = command(k);
    ASSERT_TRUE(run(blocks));
    EXPECT_EQ(entry.outcome(), UpdateOutcome::Completed) << ui.transcript();
    // Blocks 0 to 9 are written once each; the rest are never written.
    for (int k = 0; k < BlockCount; ++k) EXPECT_EQ(loader.writesOf(k), k < 10 ? 1 : 0) << "block " << k;
    const auto notices = std::count_if(ui.shown.begin(), ui.shown.end(),
                                       [](const auto& s) { return s.text.starts_with("Идет запись программы..."); });
    EXPECT_EQ(notices, 10);
    EXPECT_EQ(progressNotice(10), "Идет запись программы...8%");
    EXPECT_TRUE(ui.saw(progressNotice(10)));
}

TEST_F(FirmwareUpdate, BlockAnswerOtherThanOkEndsWithWriteError) {
    BlockCommands blocks = allBlocks();
    // A block number the loader does not have: it answers "ERROR".
    blocks[3][1] = static_cast<char>(200);
    ASSERT_TRUE(run(blocks));
    EXPECT_EQ(entry.outcome(), UpdateOutcome::WriteRejected);
    EXPECT_TRUE(ui.saw("Ошибка записи"));
    // The update stops at the rejected block 3, so block 4 is never written.
    EXPECT_EQ(loader.writesOf(4), 0);
    expectIdleLine();
    EXPECT_TRUE(settle());
}

TEST_F(FirmwareUpdate, LoaderFallingSilentMidTransferTimesOut) {
    entry.BitBtn6Click([] { return std::optional<BlockCommands>(allBlocks()); });
    // Lets block 3 be written once, then silences the loader in the middle of the transfer.
    ASSERT_TRUE(clock.runUntil([&] { return loader.writesOf(3) == 1; }, 60'000));
    loader.loaderSilent = true;
    ASSERT_TRUE(clock.runUntil([&] { return updateEnded(entry.outcome()); }, 60'000));
    EXPECT_EQ(entry.outcome(), UpdateOutcome::TimedOut);
    EXPECT_EQ(ui.questions.back(), "LOADER. Превышен период ожидания ответа устройства.");
    expectIdleLine();
    EXPECT_TRUE(settle());
    // After the timeout the last byte the device received is 'E'.
    EXPECT_EQ(device.received().back(), 'E') << "the loader is told to leave";
}

TEST_F(FirmwareUpdate, RefusedFirmwareTouchesNothing) {
    // The supplier returns nothing, so the outcome is set inside the call, before the port is
    // opened or any line is changed.
    entry.BitBtn6Click([] { return std::nullopt; });
    EXPECT_EQ(entry.outcome(), UpdateOutcome::PreparationFailed);
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(port.lineChanges().empty());
}

TEST_F(FirmwareUpdate, DeInitLoaderLeavesTheLoader) {
    // Puts the simulated loader into its active state by hand: jumper fitted, port opened, a DTR
    // pulse, then the loader's baud rate.
    loader.jumperFitted = true;
    port.SetPort("COM3");
    port.OpenPort();
    port.SetDtrLine(true);
    port.SetDtrLine(false);
    port.SetBaudRate(BaudRate::br115200);
    ASSERT_TRUE(loader.active());
    entry.DeInit_Loader();
    // 10 ms of virtual time lets whatever DeInit_Loader sends reach the device.
    clock.advance(10);
    EXPECT_FALSE(loader.active());
}

TEST_F(FirmwareUpdate, ReadBackArrivingOverSeveralReadsIsJudgedWhole) {
    // The loader is slow to start its answers: a read-back is still coming in when the first
    // read looks, and takes several reads to gather.
    loader.responseDelay = 95;
    BlockCommands blocks;
    for (int k = 0; k < 3; ++k) blocks[static_cast<std::size_t>(k)] = command(k);
    ASSERT_TRUE(run(blocks));
    EXPECT_EQ(entry.outcome(), UpdateOutcome::Completed) << ui.transcript();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(loader.writesOf(k), 1) << "block " << k;
}
