/*
 * Tests how the virtual controller handles commands. Its memory starts blank, and "@INIT" is
 * answered with a banner, information lines and OK however the command is split across chunks.
 * Bytes that form no command are recorded but get no answer. The banner, silence and response
 * delay can all be set. Answers are checked as the host's framer cuts them into packets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/cp1251.h"
#include "link/packet_framer.h"
#include "sim/virtual_controller.h"
#include "device_answers.h"

using namespace karvelon;
using namespace karvelon::sim;
using namespace karvelon::sim::test;

namespace {

// Feeds the host's bytes in the given pieces and collects every answer.
std::vector<Emission> feedInPieces(VirtualController& device, const std::vector<Bytes>& pieces) {
    // Answers are collected in arrival order across the pieces, so a command completed by a later
    // piece shows up as that piece's answer.
    std::vector<Emission> out;
    for (const Bytes& piece : pieces) {
        std::vector<Emission> answer = device.receive(piece);
        out.insert(out.end(), answer.begin(), answer.end());
    }
    return out;
}

}  // namespace

TEST(VirtualController, NewDeviceMemoryIsBlank) {
    VirtualController device;
    for (std::uint8_t b : device.memory()) ASSERT_EQ(b, 0xFF);
}

TEST(VirtualController, InitAnswersWithBannerInformationLinesAndOk) {
    VirtualController device;
    const std::vector<Bytes> packets = packetsOf(joined(device.receive("@INIT")));

    // At least the banner, one information line and OK.
    ASSERT_GE(packets.size(), 3u);
    EXPECT_EQ(packets.front(), toCp1251("*** КАРВЕЛО-1М-8х8 ***"));
    EXPECT_EQ(packets.back(), "\nOK");
    // The host takes the information line holding "-" as the firmware date and looks the
    // version up by its first eleven characters; exactly one line may carry it.
    int dateLines = 0;
    // Only the lines between the banner and OK are checked.
    for (std::size_t i = 1; i + 1 < packets.size(); ++i) {
        EXPECT_GE(packets[i].size(), 5u) << "a short line would end the information early";
        if (packets[i].find('-') != Bytes::npos) {
            ++dateLines;
            EXPECT_EQ(packets[i].substr(0, 11), "Mar 14 2016");
        }
    }
    EXPECT_EQ(dateLines, 1);
}

TEST(VirtualController, InitSplitAnywhereIsAnsweredOnceWhenComplete) {
    // The reference answer comes from a fresh device fed the whole command at once.
    const Bytes whole = joined(VirtualController().receive("@INIT"));
    const std::vector<std::vector<Bytes>> splits = {
        {"@", "I", "N", "I", "T"},
        {"@IN", "IT"},
        {"@INI", "T"},
        {"\r\n@", "INIT\r"},  // line noise around the command is skipped
        {"@@IN", "IT"},       // a stray '@' does not swallow the real command
    };
    for (const auto& pieces : splits) {
        VirtualController device;
        std::vector<Emission> answers;
        // Every piece but the last must get no answer; the last one completes the command.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            std::vector<Emission> a = device.receive(pieces[i]);
            if (i + 1 < pieces.size()) {
                EXPECT_TRUE(a.empty()) << "answered before the command was complete: " << pieces[i];
            }
            answers.insert(answers.end(), a.begin(), a.end());
        }
        EXPECT_EQ(joined(answers), whole) << pieces.front();
    }
}

TEST(VirtualController, EachCommandInOneChunkIsAnswered) {
    VirtualController device;
    const Bytes once = joined(VirtualController().receive("@INIT"));
    // Two commands in one chunk get two full answers, back to back.
    EXPECT_EQ(joined(device.receive("@INIT@INIT")), once + once);
}

TEST(VirtualController, UnknownBytesAreIgnoredAndRecorded) {
    VirtualController device;
    // Neither piece forms a whole command, so nothing is answered, yet every byte, including the
    // partial "@INI", is kept in received().
    EXPECT_TRUE(feedInPieces(device, {"HELLO\r", "@INI"}).empty());
    EXPECT_EQ(device.received(), "HELLO\r@INI");
}

TEST(VirtualController, BannerIsConfigurable) {
    for (const Bytes& banner : {Bytes("***KARVELON***, v0.1"), Bytes("***KARVELON***, v1.1"),
                                toCp1251("*** ОРВАНЕКС ***")}) {
        // Each banner, including one converted with toCp1251, comes back unchanged as the first
        // packet.
        VirtualController device(DeviceIdentity::WithBanner(banner));
        const std::vector<Bytes> packets = packetsOf(joined(device.receive("@INIT")));
        ASSERT_FALSE(packets.empty());
        EXPECT_EQ(packets.front(), banner);
    }
}

TEST(VirtualController, SilentDeviceRecordsButNeverAnswers) {
    VirtualController device;
    // The silent fault is set with no second argument and cleared by passing false; while it is
    // set, input is still recorded.
    device.setFault(Fault::SilentDevice);
    EXPECT_TRUE(device.receive("@INIT").empty());
    EXPECT_EQ(device.received(), "@INIT");

    device.setFault(Fault::SilentDevice, false);
    EXPECT_FALSE(device.receive("@INIT").empty());
}

TEST(VirtualController, AnswersLeaveAfterTheResponseDelay) {
    DeviceIdentity id = DeviceIdentity::Karvelo8x8();
    id.responseDelay = 40;
    VirtualController device(id);
    // Every emission carries the identity's response delay, here 40.
    for (const Emission& e : device.receive("@INIT")) EXPECT_EQ(e.delay, 40);
}
