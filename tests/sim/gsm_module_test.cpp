/*
 * Checks the GSM module simulated behind the virtual controller. Each AT command is echoed and
 * then answered with its lines and OK, and a framer set to the identification delimiters cuts the
 * expected first line from the answer. It also covers overrides of the operator and identification
 * answers, a command split across chunks, and a device identity that answers "@INIT" with its own
 * bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/packet_framer.h"
#include "sim/gsm_module.h"
#include "sim/virtual_controller.h"

using namespace karvelon;
using namespace karvelon::sim;

namespace {

Bytes answerTo(VirtualController& device, BytesView command) {
    Bytes all;
    for (const Emission& e : device.receive(command)) all += e.bytes;
    return all;
}

// The packets the host cuts from `stream` under the delimiters it sets for the module's
// identification answers.
std::vector<Bytes> framedAsIdentification(const Bytes& stream) {
    // Packets start at CR LF and stop at LF CR, so in "...\r\r\n+CCLK: ...\r\n\r\nOK" the first
    // packet is the answer line with its trailing CR.
    PacketFramer framer;
    framer.SetStartString("\r\n");
    framer.SetStopString("\n\r");
    std::vector<Bytes> packets;
    framer.OnPacket = [&](const Bytes& p) { packets.push_back(p); };
    framer.addData(stream);
    return packets;
}

}  // namespace

TEST(GsmModule, EchoesTheCommandThenAnswersLinesAndOk) {
    VirtualController device;
    // The echo keeps the command's CR, the answer line is wrapped in CR LF, and a blank line comes
    // before OK.
    EXPECT_EQ(answerTo(device, "AT+CCLK?\r"), "AT+CCLK?\r\r\n+CCLK: \"15/12/29,10:22:33+00\"\r\n\r\nOK\r\n");
    EXPECT_EQ(moduleReply("AT\r", {}), "AT\r\r\nOK\r\n");
}

TEST(GsmModule, IdentificationAnswersFrameIntoTheLinesTheHostReads) {
    VirtualController device;
    GsmModule& module = *device.feature<GsmModule>();
    struct Case {
        const char* what;
        std::function<void()> setUp;
        Bytes command;
        Bytes firstPacket;
    };
    // One device serves every case, so each setUp change stays in force for the cases that follow
    // it.
    const std::vector<Case> cases = {
        {"clock", [] {}, "AT+CCLK?\r", "+CCLK: \"15/12/29,10:22:33+00\"\r"},
        {"operator", [] {}, "AT+QSPN?\r", "+QSPN: \"Beeline\",\"Beeline\",\"\",0,\"25099\"\r"},
        {"no SIM card", [&] { module.operatorName.reset(); }, "AT+QSPN?\r", "+QSPN: 0\r"},
        {"operator line given", [&] { module.operatorLineOverride = "+COPS: 0"; }, "AT+QSPN?\r", "+COPS: 0\r"},
    };
    for (const Case& c : cases) {
        c.setUp();
        const std::vector<Bytes> packets = framedAsIdentification(answerTo(device, c.command));
        ASSERT_FALSE(packets.empty()) << c.what;
        EXPECT_EQ(packets.front(), c.firstPacket) << c.what;
    }
}

TEST(GsmModule, ModuleAnswerCarriesTheRevisionLine) {
    VirtualController device;
    GsmModule& module = *device.feature<GsmModule>();
    module.model = "U10";
    module.revision = "U10BR03A01";
    const Bytes answer = answerTo(device, "ATI\r");
    EXPECT_NE(answer.find("\r\nRevision: U10BR03A01\r\n"), Bytes::npos) << answer;

    module.identificationOverride = "\r\nRevision: M9";
    // The identification override replaces everything after the echo, so even the closing OK is
    // absent.
    EXPECT_EQ(answerTo(device, "ATI\r"), "ATI\r\r\nRevision: M9");
}

TEST(GsmModule, CommandSplitAcrossChunksIsAnsweredOnce) {
    VirtualController device;
    // Half a command gets no answer; the rest completes it, and exactly one framed line comes out.
    EXPECT_TRUE(answerTo(device, "AT+QS").empty());
    EXPECT_EQ(framedAsIdentification(answerTo(device, "PN?\r")).size(), 1u);
}

TEST(VirtualControllerIdentity, ForeignFormatDeviceAnswersInitWithItsOwnBytes) {
    DeviceIdentity foreign = DeviceIdentity::Karvelo8x8();
    // foreignAnswer replaces the usual reply to "@INIT" byte for byte.
    foreign.foreignAnswer = "\xE9\xF3\xE9#\x01\x02";
    VirtualController device(foreign);
    EXPECT_EQ(answerTo(device, "@INIT"), "\xE9\xF3\xE9#\x01\x02");
}
