// The real serial path: QtSerialPort on the slave side of a pseudo-terminal, the virtual
// controller serving the master side from its own thread. No hardware is involved.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "config/cp1251.h"
#include "link/packet_framer.h"
#include "qtport/qt_clock.h"
#include "qtport/qt_serial_port.h"
#include "sim/pty_link.h"
#include "sim/virtual_controller.h"

using namespace karvelon;
using namespace std::chrono_literals;

namespace {

Bytes replyToInit(int times = 1) {
    Bytes one;
    for (const sim::Emission& e : sim::VirtualController().receive("@INIT")) one += e.bytes;
    Bytes all;
    for (int i = 0; i < times; ++i) all += one;
    return all;
}

std::string uniqueLinkPath() {
    static std::atomic<int> counter{0};
    return (std::filesystem::temp_directory_path() /
            ("karvelon-pty-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
        .string();
}

class PtyRoundTrip : public ::testing::Test {
protected:
    void startLink(bool baudPace) {
        link = std::make_unique<sim::PtyLink>(device, sim::PtyLink::Options{uniqueLinkPath(), baudPace});
        link->start();
        port.SetPort(link->linkPath());
    }

    void collect() {
        port.SetReceiveHandler([this](const Bytes& chunk) {
            chunks.push_back(chunk);
            received += chunk;
        });
    }

    // Runs the event loop until `done` holds. The limit only keeps a broken link from hanging
    // the run; nothing here depends on how fast the machine is.
    bool waitFor(const std::function<bool()>& done) {
        QDeadlineTimer limit(10'000);
        while (!done()) {
            if (limit.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        return true;
    }

    void setReadTimeouts(std::uint32_t interval, std::uint32_t multiplier, std::uint32_t constant) {
        PortTimeouts t;
        t.readInterval = interval;
        t.readMultiplier = multiplier;
        t.readConstant = constant;
        port.SetTimeouts(t);
    }

    sim::VirtualController device;
    std::unique_ptr<sim::PtyLink> link;
    QtSerialPort port;
    QtClock clock;

    const Bytes reply = replyToInit();
    const std::size_t bannerLine = sim::DeviceIdentity::Karvelo8x8().banner.size() + 4;
    std::vector<Bytes> chunks;
    Bytes received;
};

}  // namespace

TEST_F(PtyRoundTrip, LinkPointsAtThePseudoTerminalAndGoesAwayOnStop) {
    startLink(false);
    const std::filesystem::path path = link->linkPath();
    ASSERT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::read_symlink(path).string(), link->slaveName());
    link->stop();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
}

TEST_F(PtyRoundTrip, OpeningTwiceAndClosingTwiceAreHarmlessAndTheLineOutlivesASession) {
    startLink(false);
    collect();
    port.OpenPort();
    port.OpenPort();
    ASSERT_TRUE(port.Connected());
    EXPECT_EQ(port.WriteCommand(""), 0u);

    // Still the same working line after the second open.
    EXPECT_EQ(port.WriteCommand("@INIT"), 5u);
    ASSERT_TRUE(waitFor([&] { return received.size() >= reply.size(); }));
    EXPECT_EQ(received, reply);

    port.ClosePort();
    port.ClosePort();
    EXPECT_FALSE(port.Connected());
    try {
        port.WriteCommand("@INIT");
        ADD_FAILURE() << "a write on a closed port went through";
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()), "Com port is not open");
    }
    EXPECT_THROW(port.ReadAvailable(1), PortError);
    EXPECT_THROW(port.PurgeBuffers(true, true), PortError);

    // The device stays served between users of the port: a new session is answered too.
    received.clear();
    port.OpenPort();
    port.WriteCommand("@INIT");
    ASSERT_TRUE(waitFor([&] { return received.size() >= reply.size(); }));
    EXPECT_EQ(received, reply);
}

TEST_F(PtyRoundTrip, InitBringsTheBanner) {
    startLink(false);
    PacketFramer framer;
    std::vector<Bytes> packets;
    framer.OnPacket = [&](const Bytes& p) { packets.push_back(p); };
    port.SetReceiveHandler([&](const Bytes& chunk) {
        received += chunk;
        framer.addData(chunk);
    });
    port.OpenPort();

    const auto sent = std::chrono::steady_clock::now();
    port.WriteCommand("@INIT");
    ASSERT_TRUE(waitFor([&] { return !packets.empty() && packets.back() == "\nOK"; }));
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent);
    RecordProperty("reply_ms", std::to_string(ms.count()));

    EXPECT_EQ(packets.front(), toCp1251("*** КАРВЕЛО-1М-8х8 ***"));
    EXPECT_EQ(received, reply);
    bool recorded = false;
    link->withDevice([&](sim::VirtualController& d) { recorded = d.received() == "@INIT"; });
    EXPECT_TRUE(recorded);
}

TEST_F(PtyRoundTrip, PacedReplyArrivesInSmallChunksAsExactlyTheSameBytes) {
    startLink(true);
    collect();
    port.OpenPort();
    const Bytes expected = replyToInit(3);
    port.WriteCommand("@INIT@INIT@INIT");
    ASSERT_TRUE(waitFor([&] { return received.size() >= expected.size(); }));
    RecordProperty("chunks", static_cast<int>(chunks.size()));
    // The device trickles at 38400 baud, so the port sees the reply in pieces; the pieces
    // must add up to the very bytes sent, nothing lost, doubled or reordered.
    EXPECT_GE(chunks.size(), 5u);
    EXPECT_EQ(received, expected);
}

TEST_F(PtyRoundTrip, BlockingReadTakesItsBytesAndTheHandlerGetsTheRest) {
    startLink(true);
    collect();
    port.OpenPort();
    // Generous timeouts: a busy machine may stall the device's thread between two bytes.
    setReadTimeouts(500, 70, 1000);
    port.WriteCommand("@INIT");
    EXPECT_EQ(port.ReadAvailable(bannerLine), reply.substr(0, bannerLine));
    EXPECT_TRUE(received.empty()) << "the handler took bytes during a blocking read";
    ASSERT_TRUE(waitFor([&] { return received.size() >= reply.size() - bannerLine; }));
    EXPECT_EQ(received, reply.substr(bannerLine));
}

TEST_F(PtyRoundTrip, FiniteReadEndsAfterTheLastByteOrOnTheTotal) {
    startLink(true);
    port.OpenPort();
    setReadTimeouts(300, 70, 1000);
    port.WriteCommand("@INIT");
    // More is asked than comes: the read ends once the line has been quiet for the interval.
    EXPECT_EQ(port.ReadAvailable(reply.size() + 10), reply);

    link->withDevice([](sim::VirtualController& d) { d.setFault(sim::Fault::SilentDevice); });
    setReadTimeouts(300, 10, 100);
    port.WriteCommand("@INIT");
    EXPECT_EQ(port.ReadAvailable(5), "");
}

TEST_F(PtyRoundTrip, IdleReadReturnsWhatTheSystemHasQueued) {
    startLink(false);
    collect();
    port.OpenPort();
    port.WriteCommand("@INIT");
    // A blocking pause handles no events, so nothing has been handed to the handler.
    clock.sleep(300);
    EXPECT_EQ(port.ReadAvailable(1000), reply);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(port.ReadAvailable(1000), "");
}

TEST_F(PtyRoundTrip, PurgeDropsWhatHasArrived) {
    startLink(false);
    port.OpenPort();
    port.WriteCommand("@INIT");
    clock.sleep(300);
    port.PurgeBuffers(true, true);
    EXPECT_EQ(port.ReadAvailable(1000), "");

    port.WriteCommand("@INIT");
    clock.sleep(300);
    EXPECT_EQ(port.ReadAvailable(1000), reply);
}

TEST_F(PtyRoundTrip, MissingDeviceFailsToOpenWithTheSystemsCode) {
    port.SetPort((std::filesystem::temp_directory_path() / "karvelon-no-such-port").string());
    try {
        port.OpenPort();
        ADD_FAILURE() << "a missing device opened";
    } catch (const PortError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open com port (win error code: 2)");
    }
    EXPECT_FALSE(port.Connected());
}

TEST_F(PtyRoundTrip, DeviceHeldByAnotherPortCannotBeOpened) {
    startLink(false);
    port.OpenPort();
    QtSerialPort second;
    second.SetPort(link->linkPath());
    try {
        second.OpenPort();
        ADD_FAILURE() << "two ports opened one device";
    } catch (const PortError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Unable to open com port (win error code: "))
            << e.what();
    }
    EXPECT_FALSE(second.Connected());
    EXPECT_TRUE(port.Connected());
}

TEST_F(PtyRoundTrip, LineChangeTheDeviceCannotMakeRaisesAPortError) {
    // A pseudo-terminal has no modem-control lines, so the system refuses DTR and RTS.
    startLink(false);
    port.OpenPort();
    for (const auto& change : {std::function<void()>([&] { port.SetDtrLine(true); }),
                               std::function<void()>([&] { port.SetRtsLine(true); })}) {
        try {
            change();
            ADD_FAILURE() << "a pseudo-terminal took a modem-line change";
        } catch (const PortError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("EscapeCommFunction function failed (win error code: "))
                << e.what();
        }
    }
    EXPECT_TRUE(port.Connected());
}

TEST_F(PtyRoundTrip, ReopenedPortStartsWithoutTheBytesOfAnEarlierSession) {
    startLink(false);
    port.OpenPort();
    port.WriteCommand("@INIT");
    port.ClosePort();
    clock.sleep(300);  // the answer lands in the device's queue with nobody reading
    port.OpenPort();
    clock.sleep(100);
    EXPECT_EQ(port.ReadAvailable(1000), "");
}
