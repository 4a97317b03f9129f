#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sim/simulated_port.h"

using namespace karvelon;
using namespace karvelon::sim;

namespace {

// One byte on a 38400-baud line: ten bits.
constexpr double kByteMs = 10.0 * 1000.0 / 38400.0;

Millis ceilMs(double ms) { return static_cast<Millis>(std::ceil(ms - 1e-9)); }

Bytes replyToInit() {
    Bytes all;
    for (const Emission& e : VirtualController().receive("@INIT")) all += e.bytes;
    return all;
}

// A host port on COM3 with the virtual controller on the other end, open.
class SimulatedLine : public ::testing::Test {
protected:
    void SetUp() override {
        port.attach("COM3", device);
        port.SetPort("COM3");
        port.OpenPort();
    }

    void listen() {
        port.SetReceiveHandler([this](const Bytes& chunk) {
            chunkTimes.push_back(clock.now());
            delivered += chunk;
        });
    }

    bool runUntilDelivered(std::size_t bytes) {
        return clock.runUntil([&] { return delivered.size() >= bytes; }, 10'000);
    }

    void setReadTimeouts(std::uint32_t interval, std::uint32_t multiplier, std::uint32_t constant) {
        PortTimeouts t;
        t.readInterval = interval;
        t.readMultiplier = multiplier;
        t.readConstant = constant;
        port.SetTimeouts(t);
    }

    VirtualClock clock;
    VirtualController device;
    SimulatedPort port{clock};
    const Bytes reply = replyToInit();
    const DeviceIdentity identity = DeviceIdentity::Karvelo8x8();
    const std::size_t bannerLine = identity.banner.size() + 4;  // LF CR text CR LF
    // The banner's first byte lands after "@INIT" (5 bytes) and the device's delay.
    const double firstByteMs = 5 * kByteMs + static_cast<double>(identity.responseDelay);

    Bytes delivered;
    std::vector<Millis> chunkTimes;
};

}  // namespace

TEST_F(SimulatedLine, BannerReachesTheHandlerAfterItsTimeOnBothWires) {
    listen();
    ASSERT_EQ(port.WriteCommand("@INIT"), 5u);
    // 5 bytes out (1.30 ms), 5 ms in the device, 26 banner bytes back (6.77 ms): 13.07 ms.
    ASSERT_EQ(bannerLine, 26u);
    clock.advance(13);
    EXPECT_TRUE(delivered.empty());
    clock.advance(1);
    // Everything that has arrived by then is handed over: the banner and the first bytes of
    // the line that follows it back to back.
    EXPECT_EQ(delivered, reply.substr(0, static_cast<std::size_t>((14 - firstByteMs) / kByteMs)));
    EXPECT_GT(delivered.size(), bannerLine);
    EXPECT_EQ(chunkTimes, std::vector<Millis>{14});

    ASSERT_TRUE(runUntilDelivered(reply.size()));
    EXPECT_EQ(delivered, reply);
    EXPECT_EQ(clock.now(), ceilMs(firstByteMs + reply.size() * kByteMs));
}

TEST_F(SimulatedLine, IdleReadReturnsAtOnceWithTheBytesArrivedSoFar) {
    ASSERT_EQ(port.WriteCommand("@INIT"), 5u);
    clock.advance(10);
    // (10 - 6.30) ms of banner at 0.26 ms a byte: 14 whole bytes have arrived.
    EXPECT_EQ(port.ReadAvailable(200), reply.substr(0, 14));
    EXPECT_EQ(clock.now(), 10);
    EXPECT_EQ(port.ReadAvailable(200), "");
}

TEST_F(SimulatedLine, CommandWrittenInPiecesIsAnswered) {
    listen();
    port.WriteCommand("@IN");
    clock.advance(30);
    port.WriteCommand("IT");
    ASSERT_TRUE(runUntilDelivered(reply.size()));
    EXPECT_EQ(delivered, reply);
    EXPECT_EQ(device.received(), "@INIT");
}

TEST_F(SimulatedLine, BytesStayQueuedWhileNoHandlerIsSet) {
    port.WriteCommand("@INIT");
    clock.advance(1000);
    EXPECT_EQ(port.ReadAvailable(1000), reply);
}

TEST(SimulatedPortWithoutDevice, PortWithNothingAttachedNeverAnswers) {
    VirtualClock clock;
    SimulatedPort port(clock);
    port.addEmptyPort("COM1");
    port.OpenPort();
    int chunks = 0;
    port.SetReceiveHandler([&](const Bytes&) { ++chunks; });
    EXPECT_EQ(port.WriteCommand("@INIT"), 5u);
    clock.advance(10'000);
    EXPECT_EQ(chunks, 0);
    EXPECT_EQ(port.ReadAvailable(100), "");
}

TEST(SimulatedPortWithoutDevice, OpenFailsForMissingAndBrokenPorts) {
    VirtualClock clock;
    SimulatedPort port(clock);
    port.addFailingPort("COM4");
    port.addFailingPort("COM5", 31);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"COM9", "Unable to open com port (win error code: 2)"},
        {"COM4", "Unable to open com port (win error code: 5)"},
        {"COM5", "Unable to open com port (win error code: 31)"},
    };
    for (const auto& [name, message] : cases) {
        port.SetPort(name);
        try {
            port.OpenPort();
            ADD_FAILURE() << name << " opened";
        } catch (const PortError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_FALSE(port.Connected());
    }
    EXPECT_EQ(port.portNames(), (std::vector<std::string>{"COM4", "COM5"}));
}

TEST_F(SimulatedLine, OpeningTwiceKeepsTheLineAndClosingTwiceIsHarmless) {
    listen();
    port.WriteCommand("@INIT");
    clock.advance(3);
    port.OpenPort();  // must not reopen: the reply on its way still arrives
    ASSERT_TRUE(runUntilDelivered(reply.size()));
    EXPECT_EQ(delivered, reply);

    EXPECT_EQ(port.WriteCommand(""), 0u);
    port.ClosePort();
    port.ClosePort();
    EXPECT_FALSE(port.Connected());
}

TEST_F(SimulatedLine, OperationsOnAClosedPortThrow) {
    port.ClosePort();
    const std::vector<std::pair<std::string, std::function<void()>>> operations = {
        {"write", [&] { port.WriteCommand("@INIT"); }},
        {"read", [&] { port.ReadAvailable(1); }},
        {"purge", [&] { port.PurgeBuffers(true, true); }},
        {"dtr", [&] { port.SetDtrLine(true); }},
        {"rts", [&] { port.SetRtsLine(true); }},
        {"break", [&] { port.SetBreakLine(true); }},
    };
    for (const auto& [name, op] : operations) {
        try {
            op();
            ADD_FAILURE() << name << " on a closed port did not throw";
        } catch (const PortError& e) {
            EXPECT_EQ(std::string(e.what()), "Com port is not open") << name;
        }
    }
    // Settings are kept while closed, and the empty write is still refused: nothing is open.
    port.SetBaudRate(BaudRate::br115200);
    EXPECT_EQ(port.GetBaudRate(), BaudRate::br115200);
}

TEST_F(SimulatedLine, ClosingDropsWhatIsStillOnTheLine) {
    listen();
    port.WriteCommand("@INIT");
    clock.advance(10);
    port.ClosePort();
    clock.advance(1000);
    port.OpenPort();
    clock.advance(1000);
    EXPECT_EQ(port.ReadAvailable(1000), "");
    EXPECT_TRUE(delivered.empty());
}

// Reads under finite timeouts: the caller is kept waiting in virtual time until the count is
// in, the read interval passes after a byte, or the total time is used up.
TEST_F(SimulatedLine, FiniteTimeoutReadEndsOnCountIntervalOrTotal) {
    struct Case {
        std::string name;
        std::uint32_t interval, multiplier, constant;
        std::size_t count;
        bool silent;
        std::size_t expectBytes;
        Millis expectNow;
    };
    const double lastByteMs = firstByteMs + reply.size() * kByteMs;
    const std::vector<Case> cases = {
        {"count reached", 50, 70, 100, bannerLine, false, bannerLine,
         ceilMs(firstByteMs + bannerLine * kByteMs)},
        {"interval after the last byte", 50, 70, 100, reply.size() + 10, false, reply.size(),
         ceilMs(lastByteMs + 50)},
        {"total on a silent device", 50, 70, 100, 133, true, 0, 100 + 70 * 133},
        {"total cuts a stream short", 50, 0, 20, 1000, false,
         static_cast<std::size_t>((20 - firstByteMs) / kByteMs), 20},
        {"no interval: waits for the total", 0, 0, 500, 1000, false, reply.size(), 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clock;
        VirtualController device;
        device.setFault(Fault::SilentDevice, c.silent);
        SimulatedPort port(clock);
        port.attach("COM1", device);
        port.OpenPort();
        PortTimeouts t;
        t.readInterval = c.interval;
        t.readMultiplier = c.multiplier;
        t.readConstant = c.constant;
        port.SetTimeouts(t);
        int events = 0;
        port.SetReceiveHandler([&](const Bytes&) { ++events; });

        port.WriteCommand("@INIT");
        const Bytes got = port.ReadAvailable(c.count);
        EXPECT_EQ(got, reply.substr(0, c.expectBytes));
        EXPECT_EQ(clock.now(), c.expectNow);
        EXPECT_EQ(events, 0) << "a blocking read ran the event loop";
    }
}

TEST_F(SimulatedLine, BytesLeftAfterABlockingReadGoToTheHandler) {
    listen();
    setReadTimeouts(50, 70, 100);
    port.WriteCommand("@INIT");
    EXPECT_EQ(port.ReadAvailable(bannerLine), reply.substr(0, bannerLine));
    ASSERT_TRUE(runUntilDelivered(reply.size() - bannerLine));
    EXPECT_EQ(delivered, reply.substr(bannerLine));
}

TEST_F(SimulatedLine, QueuedBytesStartTheIntervalWhenTheReadStarts) {
    port.WriteCommand("@INIT");
    clock.advance(500);  // the whole reply is queued
    setReadTimeouts(50, 0, 0);
    EXPECT_EQ(port.ReadAvailable(reply.size() + 1), reply);
    EXPECT_EQ(clock.now(), 550);
}

TEST_F(SimulatedLine, InputPurgeDropsArrivedBytesOnly) {
    port.WriteCommand("@INIT");
    clock.advance(10);  // 14 bytes of the banner have arrived
    port.PurgeBuffers(true, false);
    clock.advance(1000);
    EXPECT_EQ(port.ReadAvailable(1000), reply.substr(14));
}

TEST_F(SimulatedLine, OutputPurgeDropsBytesNotYetSent) {
    port.WriteCommand("@INIT");
    port.PurgeBuffers(false, true);  // only the first byte has started on its way
    clock.advance(1000);
    EXPECT_EQ(device.received(), "@");
    EXPECT_EQ(port.ReadAvailable(1000), "");

    port.WriteCommand("INIT");  // the line is free again at once
    clock.advance(1000);
    EXPECT_EQ(port.ReadAvailable(1000), reply);
}

TEST_F(SimulatedLine, BytesAreLostWhenTheTwoEndsRunAtDifferentSpeeds) {
    port.SetBaudRate(BaudRate::br115200);
    port.WriteCommand("@INIT");
    clock.advance(1000);
    EXPECT_EQ(device.received(), "");

    // Back at the device's speed the command gets through, but the host changes speed before
    // the answer comes back: the answer is garbled away.
    port.SetBaudRate(BaudRate::br38400);
    port.WriteCommand("@INIT");
    clock.advance(3);
    EXPECT_EQ(device.received(), "@INIT");
    port.SetBaudRate(BaudRate::br115200);
    clock.advance(1000);
    EXPECT_EQ(port.ReadAvailable(1000), "");
}

TEST_F(SimulatedLine, ModemLinesReachTheDeviceAndAreInactiveAfterOpening) {
    clock.advance(7);
    port.SetDtrLine(true);
    clock.advance(50);
    port.SetDtrLine(false);
    port.SetRtsLine(true);
    port.SetBreakLine(true);
    EXPECT_FALSE(device.dtr());
    EXPECT_TRUE(device.rts());
    EXPECT_TRUE(device.breakOn());
    EXPECT_TRUE(port.rts());
    using L = SimulatedPort::Line;
    ASSERT_EQ(port.lineChanges().size(), 4u);
    EXPECT_EQ(port.lineChanges()[0].at, 7);
    EXPECT_EQ(port.lineChanges()[0].line, L::Dtr);
    EXPECT_TRUE(port.lineChanges()[0].on);
    EXPECT_EQ(port.lineChanges()[1].at, 57);
    EXPECT_FALSE(port.lineChanges()[1].on);

    port.ClosePort();
    port.OpenPort();
    EXPECT_FALSE(port.rts());
    EXPECT_FALSE(device.rts());
    EXPECT_FALSE(device.breakOn());
}

TEST(SimulatedPortLifetime, DestroyedPortLeavesNoEventBehind) {
    VirtualClock clock;
    VirtualController device;
    {
        SimulatedPort port(clock);
        port.attach("COM1", device);
        port.OpenPort();
        port.SetReceiveHandler([](const Bytes&) {});
        port.WriteCommand("@INIT");
        clock.advance(3);
    }
    EXPECT_EQ(clock.pendingEvents(), 0u);
    clock.advance(1000);  // would run into a dead port if an event were left
}
