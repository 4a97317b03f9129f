/*
 * Tests of ReplyDispatcher, which writes each packet to the session's Memo1 log and then runs the
 * branch registered for the session's current mode, if there is one. The fixture gives every
 * dispatched mode except Nothing a branch that records the mode and the packet. The last test
 * feeds a PacketFramer into the dispatcher to show that each packet of one chunk is dispatched
 * under the mode left by the branch before it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "link/packet_framer.h"
#include "link/reply_dispatcher.h"
#include "runtime/session.h"

using namespace karvelon;

namespace {

// A dispatcher whose every branch records the mode it ran under and the packet it got.
// Mode 110 keeps no branch: it is dispatched, but its branch does nothing.
class ReplyDispatcherTest : public ::testing::Test {
protected:
    Session session;
    // Tests set session.mode directly and read session.Memo1, and the dispatcher follows those
    // changes, so it works on these members and not on copies of them.
    ReplyDispatcher dispatcher{session.mode, session.Memo1};
    std::vector<std::pair<ExchangeMode, Bytes>> ran;

    void SetUp() override {
        // Modes that isDispatchedMode rejects are skipped, because setBranch throws for them.
        // Nothing is skipped so that it stays without a branch.
        for (ExchangeMode m = 0; m <= 111; ++m) {
            if (!isDispatchedMode(m) || m == mode::Nothing) continue;
            dispatcher.setBranch(m, [this, m](const Bytes& p) { ran.emplace_back(m, p); });
        }
    }
};

}  // namespace

// This list includes a mode number that is not valid. Memo1 is cleared on each round, so exactly
// one log line is expected, and the mode must come back unchanged.
TEST_F(ReplyDispatcherTest, ModesWithoutABranchOnlyLogThePacket) {
    for (ExchangeMode m : {mode::Idle, mode::Nothing, mode::PortClosed, mode::Reading, mode::RemoteTable,
                           mode::LoaderConfigRead, mode::ReadInProgress, mode::ReadInProgress2, mode::BootstrapOn,
                           mode::BootstrapOff, ExchangeMode{-1}}) {
        SCOPED_TRACE(m);
        session.Memo1.clear();
        session.mode = m;
        dispatcher.ComDataPacket1Packet("OK");
        EXPECT_TRUE(ran.empty());
        EXPECT_EQ(session.mode, m);
        EXPECT_EQ(session.Memo1.lines(), (std::deque<std::string>{"входная строка: OK"}));
    }
}

// logLinesSeen equal to 1 shows that the log line is already written when the branch runs.
TEST_F(ReplyDispatcherTest, DispatchedModeRunsItsBranchAfterLogging) {
    session.mode = mode::SignalLevel;
    std::size_t logLinesSeen = 0;
    dispatcher.setBranch(mode::SignalLevel, [&](const Bytes& p) {
        logLinesSeen = session.Memo1.lines().size();
        ran.emplace_back(mode::SignalLevel, p);
    });
    dispatcher.ComDataPacket1Packet("\n+CSQ: 18,0");
    EXPECT_EQ(ran, (std::vector<std::pair<ExchangeMode, Bytes>>{{mode::SignalLevel, "\n+CSQ: 18,0"}}));
    EXPECT_EQ(logLinesSeen, 1u);
}

TEST_F(ReplyDispatcherTest, LogShowsDeviceTextInUtf8) {
    session.mode = mode::Idle;
    dispatcher.ComDataPacket1Packet("\xCA\xEB\xFE\xF7 \xD2\xCC");  // "Ключ ТМ" in the device's code page
    EXPECT_EQ(session.Memo1.lines().back(), "входная строка: Ключ ТМ");
}

// Nothing has no branch because the fixture skipped it, and passing nullptr removes a branch that
// was registered.
TEST_F(ReplyDispatcherTest, BranchCannotBeRegisteredForAModeThatIsNeverDispatched) {
    for (ExchangeMode m : {mode::Idle, mode::RemoteTable, mode::ReadInProgress, mode::BootstrapOn, ExchangeMode{-5}})
        EXPECT_THROW(dispatcher.setBranch(m, [](const Bytes&) {}), std::invalid_argument) << m;
    EXPECT_FALSE(dispatcher.hasBranch(mode::Nothing));
    EXPECT_TRUE(dispatcher.hasBranch(mode::Banner));
    dispatcher.setBranch(mode::Banner, nullptr);
    EXPECT_FALSE(dispatcher.hasBranch(mode::Banner));
}

TEST_F(ReplyDispatcherTest, PacketsOfOneChunkFollowTheModeTheirPredecessorSet) {
    // Signal check: the "+CREG" branch moves on to "+CSQ", which ends the dialogue; a third
    // reply in the same chunk then arrives in idle and is only logged.
    dispatcher.setBranch(mode::Registration, [&](const Bytes& p) {
        ran.emplace_back(mode::Registration, p);
        session.mode = mode::SignalLevel;
    });
    dispatcher.setBranch(mode::SignalLevel, [&](const Bytes& p) {
        ran.emplace_back(mode::SignalLevel, p);
        session.mode = mode::Idle;
    });
    PacketFramer framer;
    framer.OnPacket = [&](const Bytes& p) { dispatcher.ComDataPacket1Packet(p); };
    framer.SetStartString("\r\r");
    framer.SetStopString("\r\n");

    // The mode must be set before addData, because framing and dispatch all happen inside that
    // call.
    session.mode = mode::Registration;
    framer.addData("\r\r\n+CREG: 0,1\r\n\r\r\n+CSQ: 18,0\r\n\r\r\nOK\r\n");

    EXPECT_EQ(ran, (std::vector<std::pair<ExchangeMode, Bytes>>{{mode::Registration, "\n+CREG: 0,1"},
                                                                 {mode::SignalLevel, "\n+CSQ: 18,0"}}));
    EXPECT_EQ(session.mode, mode::Idle);
    // All three packets are logged, including the one that no branch took. The logged text keeps
    // the "\n" that the "\r\r" start leaves in front of each reply.
    EXPECT_EQ(session.Memo1.lines(), (std::deque<std::string>{"входная строка: \n+CREG: 0,1",
                                                              "входная строка: \n+CSQ: 18,0",
                                                              "входная строка: \nOK"}));
}
