// Readers beside the framer: they see the same received bytes, in order, and nothing a
// dialogue reads from the port itself.
#include <gtest/gtest.h>

#include "link_rig.h"

using namespace karvelon;
using namespace karvelon::test;

namespace {

struct ObservedLink : LinkRig {
    sim::VirtualController& device = attach("COM3");
    std::vector<std::string> events;  // "packet:<bytes>" in call order
    Bytes seen;
    std::vector<Bytes> seenAtPacket;  // what the observer had when each packet came out

    ObservedLink() {
        session.dispatcher.setBranch(mode::Terminal, [this](const Bytes& p) {
            events.push_back("packet:" + p);
            seenAtPacket.push_back(seen);
        });
        session.mode() = mode::Terminal;
        port.SetPort("COM3");
        port.OpenPort();
    }
    int observe() {
        return session.addReceiveObserver([this](const Bytes& chunk) { seen += chunk; });
    }
};

}  // namespace

TEST(ReceiveObserver, SeesEveryReceivedByteBeforeTheFramerTakesIt) {
    ObservedLink link;
    link.observe();
    link.port.WriteCommand("@INIT");
    link.clock.advance(2000);

    const Bytes banner = link.device.identity().banner;
    EXPECT_NE(link.seen.find("\n\r" + banner + "\r\n"), Bytes::npos) << link.seen;
    EXPECT_EQ(link.seen.substr(link.seen.size() - 7), "\n\r\nOK\r\n");
    // Each packet comes out of the framer only after the chunk completing it was observed.
    ASSERT_EQ(link.events.front(), "packet:" + banner);
    EXPECT_NE(link.seenAtPacket.front().find(banner + "\r\n"), Bytes::npos);
}

TEST(ReceiveObserver, DirectReadsAndRemovedObserversSeeNothing) {
    ObservedLink link;
    const int id = link.observe();
    {
        DirectReadScope direct(link.session);
        link.port.WriteCommand("@INIT");
        link.clock.advance(2000);
        EXPECT_TRUE(link.seen.empty());
        EXPECT_NE(link.port.ReadAvailable(1024).find(link.device.identity().banner), Bytes::npos);
    }
    link.session.removeReceiveObserver(id);
    link.port.WriteCommand("@INIT");
    link.clock.advance(2000);
    EXPECT_TRUE(link.seen.empty());
    // The framer still gets its bytes.
    EXPECT_NE(std::find(link.events.begin(), link.events.end(), "packet:" + link.device.identity().banner),
              link.events.end());
}

TEST(ReceiveObserver, AnObserverRemovingAnotherStopsItAtOnce) {
    ObservedLink link;
    int second = 0;
    int secondCalls = 0;
    link.session.addReceiveObserver([&](const Bytes&) { link.session.removeReceiveObserver(second); });
    second = link.session.addReceiveObserver([&](const Bytes&) { ++secondCalls; });
    link.port.WriteCommand("@INIT");
    link.clock.advance(2000);
    EXPECT_EQ(secondCalls, 0);
}
