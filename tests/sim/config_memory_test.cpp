/*
 * Drives the virtual controller through its configuration mode. Block reads and writes are
 * answered only between "@CNFG" and "E", writes are checked before they are stored and confirmed,
 * and "@CLEAR" blanks the memory. Named counters make the first reads or writes of a block fail.
 * It also checks that setting the GSM module's clock and alarm changes what the module reports.
 */
#include "sim/config_memory.h"

#include <gtest/gtest.h>

#include "config/configuration_image.h"
#include "sim/gsm_module.h"
#include "sim/module_clock.h"
#include "sim/virtual_controller.h"

using namespace karvelon;
using namespace karvelon::sim;

namespace {

// Joins the bytes of every emission the device makes for one command into a single stream,
// ignoring their delays.
Bytes answerTo(VirtualController& device, BytesView command) {
    Bytes all;
    for (const Emission& e : device.receive(command)) all += e.bytes;
    return all;
}

// Builds the write command for one block from a blank image in which that block, at kBlockSize
// times its number, has every byte set to fill.
Bytes writeCommandFor(int block, std::uint8_t fill) {
    ConfigurationImage image = blankImage();
    std::fill_n(image.begin() + kBlockSize * static_cast<std::size_t>(block), kBlockSize, fill);
    return blockWriteCommand(image, block);
}

}  // namespace

TEST(ConfigMemory, BlockCommandsWorkOnlyInsideConfigurationMode) {
    VirtualController device;
    // Block 13 starts at byte 128 * 13, so this marked byte lets the read below be compared with
    // memory.
    device.memory()[128 * 13 + 7] = 0x42;

    EXPECT_EQ(answerTo(device, blockReadCommand(13)), "") << "outside the mode a read is line noise";
    EXPECT_EQ(answerTo(device, "@CNFG\r"), deviceLine("Update Config: start"));

    const Bytes reply = answerTo(device, blockReadCommand(13));
    // 128 data bytes and five bytes of framing, the last two of which are CR LF.
    ASSERT_EQ(reply.size(), 133u);
    EXPECT_TRUE(isGoodReadReply(reply));
    EXPECT_EQ(readReplyData(reply), Bytes(reinterpret_cast<const char*>(device.memory().data()) + 128 * 13, 128));
    EXPECT_TRUE(reply.ends_with("\r\n"));

    EXPECT_EQ(answerTo(device, "E\r"), deviceLine("Update Config: stop"));
    // After "E" the mode is left, so the write is ignored and block 2, at offset 256, stays blank
    // at 0xFF.
    EXPECT_EQ(answerTo(device, writeCommandFor(2, 0x11)), "");
    EXPECT_EQ(device.memory()[256], 0xFF);
}

TEST(ConfigMemory, WritesAreCheckedStoredAndConfirmed) {
    VirtualController device;
    answerTo(device, "@CNFG\r");
    device.memory()[0] = 0x00;
    EXPECT_EQ(answerTo(device, "@CLEAR\r"), deviceLine("CLEAR OK"));
    EXPECT_EQ(device.memory()[0], 0xFF);

    Bytes damaged = writeCommandFor(23, 0x33);
    // Changing the last byte makes the check fail, so the device must answer ERROR and store
    // nothing.
    damaged.back() = static_cast<char>(damaged.back() + 1);
    // The command arrives in pieces, as it does when sent one byte at a time.
    EXPECT_EQ(answerTo(device, damaged.substr(0, 64)), "");
    EXPECT_EQ(answerTo(device, damaged.substr(64)), deviceLine("ERROR"));
    EXPECT_EQ(device.memory()[128 * 23], 0xFF);

    EXPECT_EQ(answerTo(device, writeCommandFor(23, 0x33)), deviceLine("!00 OK"));
    EXPECT_EQ(device.memory()[128 * 23 + 127], 0x33);
}

TEST(ConfigMemory, NamedFaultsBadChecksumAndErrorOnWriteLastTheirCount) {
    VirtualController device;
    ConfigMemory& memory = *device.feature<ConfigMemory>();
    // Block 4's first two reads come back with a bad checksum and its first write fails. The third
    // read and the second write succeed, and the counters record every attempt.
    memory.badChecksumFirstN = {{4, 2}};
    memory.errorOnWriteFirstN = {{4, 1}};
    answerTo(device, "@CNFG\r");

    EXPECT_FALSE(isGoodReadReply(answerTo(device, blockReadCommand(4))));
    EXPECT_FALSE(isGoodReadReply(answerTo(device, blockReadCommand(4))));
    EXPECT_TRUE(isGoodReadReply(answerTo(device, blockReadCommand(4))));
    EXPECT_EQ(memory.readsOf(4), 3);

    EXPECT_EQ(answerTo(device, writeCommandFor(4, 0x01)), deviceLine("ERROR"));
    // Block 4 starts at byte 512; the refused write has left it blank.
    EXPECT_EQ(device.memory()[512], 0xFF);
    EXPECT_EQ(answerTo(device, writeCommandFor(4, 0x01)), deviceLine("!00 OK"));
    EXPECT_EQ(memory.writesOf(4), 2);
}

TEST(ModuleClock, SettingsChangeWhatTheModuleReports) {
    VirtualController device;
    GsmModule& module = *device.feature<GsmModule>();

    // A well-formed clock setting is echoed and answered with OK and no lines, and the module
    // stores the value. An empty value gets ERROR and leaves the old one in place.
    EXPECT_EQ(answerTo(device, "AT+CCLK=\"16/03/07,09:05:01+00\"\r"),
              moduleReply("AT+CCLK=\"16/03/07,09:05:01+00\"\r", {}));
    EXPECT_EQ(module.clock, "16/03/07,09:05:01+00");
    EXPECT_EQ(answerTo(device, "AT+CCLK=\r"), moduleReply("AT+CCLK=\r", {}, "ERROR"));
    EXPECT_EQ(module.clock, "16/03/07,09:05:01+00");

    EXPECT_EQ(answerTo(device, "AT+QALARM?\r"), moduleReply("AT+QALARM?\r", {}, "ERROR")) << "no alarm set";
    // Both spellings of the set command: with and without blanks around the moment.
    for (const Bytes command : {Bytes("AT+QALARM=1,\"16/03/08,08:00:00+00\",1,0\r"),
                                Bytes("AT+QALARM=1, \"16/03/08,08:00:00+00\" ,1,0\r")}) {
        module.alarm.clear();
        EXPECT_EQ(answerTo(device, command), moduleReply(command, {})) << command;
        EXPECT_EQ(answerTo(device, "AT+QALARM?\r"),
                  moduleReply("AT+QALARM?\r", {"+QALARM: 1,\"16/03/08,08:00:00+00\",1,0"}));
    }
    // Month 13 makes the moment invalid, so the set command is answered with ERROR.
    EXPECT_EQ(answerTo(device, "AT+QALARM=1,\"16/13/08,08:00:00+00\",1,0\r").find("ERROR") != Bytes::npos, true);
    // An alarm setting of 0 clears the stored alarm.
    EXPECT_EQ(answerTo(device, "AT+QALARM=0\r"), moduleReply("AT+QALARM=0\r", {}));
    EXPECT_TRUE(module.alarm.empty());
}
