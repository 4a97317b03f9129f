/*
 * Drives remote registration and deletion against a simulated controller and receiver. The tests
 * check the page's labels, the registration window timer, the bytes sent, and the remote area
 * copied from the controller's table. Each fixture test presses Rec_PyltClick or DelPyltClick,
 * runs the rig's clock until the dialogue closes, and then compares the session's area with 64
 * bytes of device memory starting at offset 0x90. Registration starts with @RC+ and ends with the
 * table read @RC?. Deletion sends @RCD before that same read. The last test feeds text straight to
 * readRemoteDump to pin how dump lines are parsed.
 */
#include <gtest/gtest.h>

#include "dialogue_rig.h"
#include "exchanges/remote_exchanges.h"
#include "sim/remote_receiver.h"

using namespace karvelon;
using namespace karvelon::test;

namespace {

const Bytes kRemoteA("\x11\x22\x33\x44\x55", 5);
const Bytes kRemoteB("\x66\x77\x88\x99\xAA", 5);
constexpr const char* kRegistering = "Идет регистрация ...(Вкл. пульт)";

// Five distinct code bytes for remote n.
Bytes remoteCode(int n) { return Bytes(5, static_cast<char>(0x10 + n)); }

class RemoteTest : public ::testing::Test {
protected:
    sim::RemoteReceiver& receiver() { return rig.feature<sim::RemoteReceiver>(); }
    RemotePage& page() { return remotes.page; }
    const Bytes& area() { return rig.session.config.remoteArea(); }
    // Timer_Pylt is the registration window. The tests read enabled() to see whether a reply has
    // stopped it or a new count has restarted it.
    Timer& windowTimer() { return rig.session.timers.Timer_Pylt; }

    // The table as the controller's memory holds it, 0x1090..0x10CF.
    Bytes deviceTable() {
        // The table is 64 bytes from offset 0x90 of the device memory. Ten five-byte remotes fill
        // its first 50 bytes, so the tenth starts at 9 × 5 = 45.
        const auto& m = rig.device.memory();
        return Bytes(reinterpret_cast<const char*>(m.data()) + 0x90, 64);
    }

    // Advances the simulated clock until done returns true. It returns false once limit
    // milliseconds pass (one minute by default), and the tests turn that into an ASSERT failure.
    bool runUntil(const std::function<bool()>& done, Millis limit = 60'000) { return rig.clock.runUntil(done, limit); }

    // Whatever way a dialogue ends, it must hide the registration panel and raise and enable both
    // buttons. It must also give the tree view and the window's two buttons back.
    void expectControlsBack() {
        EXPECT_FALSE(page().Panel_RegPult);
        EXPECT_FALSE(page().Rec_Pylt.down);
        EXPECT_TRUE(page().Rec_Pylt.enabled);
        EXPECT_FALSE(page().DelPylt.down);
        EXPECT_TRUE(page().DelPylt.enabled);
        EXPECT_TRUE(rig.window.TreeView1);
        EXPECT_TRUE(rig.window.BitBtn2);
        EXPECT_TRUE(rig.window.BitBtn3);
    }

    DialogueRig rig;
    // Built from the rig's session, reply timers and window, so it has to be declared after rig,
    // as it is.
    RemoteExchanges remotes{rig.session, rig.replyTimers, rig.window};
};

TEST_F(RemoteTest, CountsEachNewRemoteAndReopensTheWindowUntilTheControllerStops) {
    // Presses arrive at 2000 and 3000 ms of simulated time. With the receiver's default stop, the
    // controller ends the registration by itself after the last one.
    receiver().presses = {{2000, kRemoteA}, {3000, kRemoteB}};
    remotes.registration.Rec_PyltClick(true);
    EXPECT_TRUE(page().Panel_RegPult);
    EXPECT_FALSE(page().Rec_Pylt.enabled);
    EXPECT_FALSE(rig.window.TreeView1);
    EXPECT_FALSE(rig.window.BitBtn2);
    EXPECT_TRUE(windowTimer().enabled());

    // The registering status is the first reply. The window is checked right after it shows.
    ASSERT_TRUE(runUntil([&] { return page().Label_Status_Pylt == kRegistering; }));
    EXPECT_FALSE(windowTimer().enabled()) << "every reply stops the window";
    ASSERT_TRUE(runUntil([&] { return page().Label_ColPylt == "1"; }));
    EXPECT_TRUE(windowTimer().enabled());
    ASSERT_TRUE(runUntil([&] { return page().Label_ColPylt == "2"; }));
    EXPECT_TRUE(windowTimer().enabled());

    ASSERT_TRUE(rig.runUntilClosed());
    // Only the start and the table read go out, with no stop command, because the controller ended
    // the dialogue.
    EXPECT_EQ(rig.device.received(), "@RC+\r@RC?\r");
    EXPECT_EQ(area(), deviceTable());
    // The new codes fill the first two five-byte slots in press order.
    EXPECT_EQ(area().substr(0, 10), kRemoteA + kRemoteB);
    EXPECT_FALSE(rig.ui.saw("Регистрация пультов завершена")) << "the controller ended it: no message";
    expectControlsBack();
}

TEST_F(RemoteTest, TenthRemoteShowsTenAndClosesTheWindow) {
    // Nine learned remotes leave one free slot, so kRemoteA becomes the tenth and lands at offset
    // 45.
    for (int n = 1; n <= 9; ++n) receiver().learn(rig.device, remoteCode(n));
    receiver().presses = {{2000, kRemoteA}};
    // The controller stops only ten seconds after the press. That leaves time to see the count of
    // ten close the window while the mode still waits.
    receiver().stopAfterLastPress = 10'000;
    remotes.registration.Rec_PyltClick(true);
    ASSERT_TRUE(runUntil([&] { return page().Label_ColPylt == "10"; }));
    rig.clock.advance(100);
    EXPECT_FALSE(windowTimer().enabled());
    EXPECT_EQ(rig.session.mode(), mode::RemoteRegistration);
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(area().substr(45, 5), kRemoteA);
}

TEST_F(RemoteTest, KnownRemoteLeavesTheCountAndTheStatus) {
    // The second press repeats kRemoteA, so the controller answers with the already-registered
    // notice instead of a new count.
    receiver().presses = {{2000, kRemoteA}, {3000, kRemoteA}};
    // With no automatic stop, only the user's button ends this registration.
    receiver().stopAfterLastPress = std::nullopt;
    remotes.registration.Rec_PyltClick(true);
    ASSERT_TRUE(runUntil([&] { return page().Label_INFO_PYLT == "Данный пульт уже зарегистрирован."; }));
    EXPECT_EQ(page().Label_ColPylt, "1");
    EXPECT_EQ(page().Label_Status_Pylt, kRegistering);
    EXPECT_FALSE(windowTimer().enabled()) << "only a count opens the window again";
    EXPECT_EQ(rig.session.mode(), mode::RemoteRegistration);

    // "Завершить регистрацию": the controller stops and the table is read.
    remotes.registration.Button32Click();
    ASSERT_TRUE(rig.runUntilClosed());
    // The stop command sits between the start and the table read.
    EXPECT_EQ(rig.device.received(), "@RC+\r@RCE@RC?\r");
    expectControlsBack();
}

TEST_F(RemoteTest, FullTableEndsTheRegistration) {
    // All ten slots are taken, so the press makes the controller report that it has no room. The
    // registration then ends and shows the total.
    for (int n = 1; n <= 10; ++n) receiver().learn(rig.device, remoteCode(n));
    receiver().presses = {{2000, kRemoteA}};
    remotes.registration.Rec_PyltClick(true);
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(page().Label_INFO_PYLT, "Достигнуто макс. кол-во зарегистрированных пультов.");
    EXPECT_EQ(page().Label_Status_Pylt, "Завершение регистрации(нет свободного места)");
    EXPECT_TRUE(rig.ui.saw("Зарегистрировано 10 пультов. "));
    EXPECT_EQ(area(), deviceTable());
    expectControlsBack();
}

TEST_F(RemoteTest, RepliesWithFourLeadingCharactersAreRead) {
    // Every reply line carries four extra leading characters, and the count and the duplicate
    // notice must still be recognised after them.
    receiver().linePrefix = "#01 ";
    // The third press repeats kRemoteB, so the count stays at 2.
    receiver().presses = {{2000, kRemoteA}, {3000, kRemoteB}, {3000, kRemoteB}};
    remotes.registration.Rec_PyltClick(true);
    ASSERT_TRUE(runUntil([&] { return page().Label_ColPylt == "2"; }));
    ASSERT_TRUE(runUntil([&] { return page().Label_INFO_PYLT == "Данный пульт уже зарегистрирован."; }));
    EXPECT_EQ(page().Label_ColPylt, "2");
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(area().substr(0, 10), kRemoteA + kRemoteB);
}

TEST_F(RemoteTest, WindowExpiringAfterACountReadsTheTableAndSaysItTimedOut) {
    // The controller never stops by itself, so only the window timer can end this registration.
    receiver().stopAfterLastPress = std::nullopt;
    receiver().presses = {{2000, kRemoteA}};
    remotes.registration.Rec_PyltClick(true);
    ASSERT_TRUE(runUntil([&] { return page().Label_ColPylt == "1"; }));
    // The count opened the window again: the table is read once it has passed.
    rig.clock.advance(RemoteRegistration::kWindow - 100);
    // 100 ms before the restarted window runs out, the table has not been asked for yet.
    EXPECT_EQ(rig.timesSent("@RC?"), 0u);
    ASSERT_TRUE(rig.runUntilClosed());
    // Exactly one table read follows the expiry. The timeout reports both the end of registration
    // and the expired wait.
    EXPECT_EQ(rig.timesSent("@RC?\r"), 1u);
    EXPECT_TRUE(rig.ui.saw("Регистрация пультов завершена"));
    EXPECT_TRUE(rig.ui.saw("Превышен период ожидания ответа о регистрации пульта."));
    EXPECT_EQ(area().substr(0, 5), kRemoteA);
    expectControlsBack();
}

TEST_F(RemoteTest, DumpWithoutItsLastLineGivesFortyEightBytes) {
    receiver().learn(rig.device, kRemoteA);
    // The receiver leaves out the line labelled 10C0. The dump then holds only the 1090, 10A0 and
    // 10B0 lines, 3 × 16 = 48 bytes, and that becomes the area's new length.
    receiver().dumpWithoutLine = 0x10C0;
    receiver().presses = {{2000, kRemoteB}};
    remotes.registration.Rec_PyltClick(true);
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(area(), deviceTable().substr(0, 48));
}

TEST_F(RemoteTest, GarbledOrMissingTableKeepsThePreviousArea) {
    const Bytes before = area();
    // One well-formed dump line of sixteen FF bytes, which the faulty cases cut or alter.
    const Bytes line = "1090: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF \r\n";
    struct Case {
        const char* what;
        std::function<void(sim::RemoteReceiver&)> fault;
    };
    // Each case breaks the table read in its own way. Every one must leave the area as it was and
    // show the read error.
    const Case cases[] = {
        {"no answer", [](sim::RemoteReceiver& r) { r.silentOnTableRead = true; }},
        {"not hexadecimal", [&](sim::RemoteReceiver& r) { r.dumpOverride = "\n\r" + line.substr(0, 10) + "G" + line.substr(11); }},
        {"odd digits", [&](sim::RemoteReceiver& r) { r.dumpOverride = Bytes("\n\r1090: FF FF F\r\n"); }},
        {"no label", [](sim::RemoteReceiver& r) { r.dumpOverride = Bytes("\n\rRC table\r\n"); }},
    };
    for (const Case& c : cases) {
        sim::RemoteReceiver& r = receiver();
        // The receiver persists across loop turns, so the previous case's fault is cleared before
        // the next is applied.
        r.silentOnTableRead = false;
        r.dumpOverride.reset();
        c.fault(r);
        // Clearing the shown messages makes saw() see only this case's messages.
        rig.ui.shown.clear();
        remotes.registration.Rec_PyltClick(true);
        ASSERT_TRUE(rig.runUntilClosed()) << c.what;
        EXPECT_EQ(area(), before) << c.what;
        EXPECT_TRUE(rig.ui.saw("Ошибка чтения таблицы пультов.")) << c.what << "\n" << rig.ui.transcript();
        expectControlsBack();
    }
}

TEST_F(RemoteTest, DeletionEmptiesTheControllersTableAndReadsItBack) {
    receiver().learn(rig.device, kRemoteA);
    // A Yes is queued for the confirmation question that deletion asks before it sends anything.
    rig.ui.answers = {Answer::Yes};
    remotes.deletion.DelPyltClick();
    EXPECT_EQ(rig.ui.questions, std::vector<std::string>{"Вы действительно хотите удалить пульты?"});
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_EQ(rig.device.received(), "@RCD\r@RC?\r");
    // After @RCD, the controller's table reads back as 64 FF bytes, and the area takes that copy.
    EXPECT_EQ(area(), Bytes(64, '\xFF'));
    EXPECT_EQ(deviceTable(), Bytes(64, '\xFF'));
    expectControlsBack();
}

TEST_F(RemoteTest, DeletionDeclinedSendsNothing) {
    const Bytes before = area();
    // A No ends the deletion before any command is sent.
    rig.ui.answers = {Answer::No};
    remotes.deletion.DelPyltClick();
    ASSERT_TRUE(rig.runUntilClosed());
    EXPECT_TRUE(rig.device.received().empty());
    EXPECT_EQ(area(), before);
    expectControlsBack();
}

TEST_F(RemoteTest, DeletionNotConfirmedShowsTheErrorAndKeepsTheArea) {
    receiver().learn(rig.device, kRemoteA);
    const Bytes before = area();
    for (bool silent : {false, true}) {
        // The first pass answers the delete with ERROR and the second stays silent. Both must show
        // kDeletionError, skip the table read, and leave the controller's stored remote in place.
        receiver().deletionAnswerOverride = silent ? std::nullopt : std::optional<Bytes>("ERROR");
        receiver().silentOnDelete = silent;
        rig.ui.shown.clear();
        rig.ui.answers = {Answer::Yes};
        remotes.deletion.DelPyltClick();
        ASSERT_TRUE(rig.runUntilClosed()) << silent;
        EXPECT_TRUE(rig.ui.saw(RemoteDeletion::kDeletionError)) << rig.ui.transcript();
        EXPECT_EQ(rig.timesSent("@RC?"), 0u);
        EXPECT_EQ(area(), before);
        EXPECT_EQ(deviceTable().substr(0, 5), kRemoteA);
        expectControlsBack();
    }
}

TEST_F(RemoteTest, WithoutAnIdentifiedControllerTheButtonsComeBackUp) {
    // Clearing ConnectedPortName leaves no identified controller. Both buttons then come back
    // without sending anything or asking a question.
    rig.session.ConnectedPortName.clear();
    remotes.registration.Rec_PyltClick(true);
    remotes.deletion.DelPyltClick();
    EXPECT_TRUE(rig.device.received().empty());
    EXPECT_TRUE(rig.ui.questions.empty());
    expectControlsBack();
}

// The row is 49 characters: sixteen " XX" groups plus a trailing space. A run of that length is
// taken after each label.
TEST(RemoteDumpReading, TakesFortyNineCharactersAfterEachLabelUpToTheFirstZeroByte) {
    const Bytes row = " 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 ";
    RemoteDump d = readRemoteDump("noise\n\r1090:" + row + "\r\n10A0:" + row + "\r\n");
    ASSERT_EQ(d.status, RemoteDump::Status::Read);
    EXPECT_EQ(d.area.size(), 32u);
    // Bytes 14..17 straddle the rows: 0F 10 end the first row, and 01 02 start the second.
    EXPECT_EQ(d.area.substr(14, 4), Bytes("\x0F\x10\x01\x02", 4));

    d = readRemoteDump("\n\r1090:" + row + Bytes(1, '\0') + "10A0:" + row);
    EXPECT_EQ(d.area.size(), 16u) << "nothing after the zero byte";

    d = readRemoteDump("\n\r1090: 01 02");  // cut short: what has arrived
    EXPECT_EQ(d.area, Bytes("\x01\x02", 2));

    // This is the same row with nothing before its label, not even the "\n\r" the other inputs
    // carry, and it reports NoTable.
    EXPECT_EQ(readRemoteDump("1090:" + row).status, RemoteDump::Status::NoTable);
}

}  // namespace
