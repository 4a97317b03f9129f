/*
 * Exercises the virtual controller's loader mode. A DTR pulse restarts the device, into the loader
 * only when the jumper is fitted. The loader answers the hail, block writes and read-backs at its
 * own baud until "E" hands control back to the normal interpreter. Switches make the loader
 * misspell its answer, corrupt the first read-backs of a block, or stay silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/packet_framer.h"
#include "sim/loader_mode.h"
#include "sim/virtual_controller.h"
#include "device_answers.h"

using namespace karvelon;
using namespace karvelon::sim;
using namespace karvelon::sim::test;

namespace {

// Fills one block with a pattern that depends on the block number, so data stored in or read from
// the wrong block shows up.
Bytes blockData(int k) {
    Bytes data;
    for (std::size_t i = 0; i < LoaderMode::kBlockSize; ++i) data += static_cast<char>((i * 7 + k * 13) & 0xFF);
    return data;
}

// A write command is 'W', then the block number as one byte, then the block's data.
Bytes writeCommand(int k) { return Bytes{'W', static_cast<char>(k)} + blockData(k); }

// Fixture holding a device and a reference to its loader. pulse raises and then drops DTR, and the
// drop is what restarts the device.
struct LoaderDevice : ::testing::Test {
    VirtualController device;
    LoaderMode& loader = *device.feature<LoaderMode>();

    void pulse() {
        device.setDtr(true);
        device.setDtr(false);
    }
    void enterLoader() {
        loader.jumperFitted = true;
        pulse();
    }
};

}  // namespace

TEST_F(LoaderDevice, DtrPulseRestartsIntoLoaderOnlyWithJumper) {
    device.setDtr(true);
    EXPECT_FALSE(loader.active()) << "the restart follows the line's drop";
    device.setDtr(false);
    EXPECT_FALSE(loader.active());
    // Without the jumper the restart runs the firmware at its own baud, and the restart is still
    // counted.
    EXPECT_EQ(device.baud(), LoaderMode::kFirmwareBaud);
    EXPECT_EQ(loader.restarts(), 1);

    enterLoader();
    EXPECT_TRUE(loader.active());
    EXPECT_EQ(device.baud(), LoaderMode::kLoaderBaud);

    // Without the jumper the next restart runs the firmware again.
    loader.jumperFitted = false;
    pulse();
    EXPECT_FALSE(loader.active());
    EXPECT_EQ(device.baud(), LoaderMode::kFirmwareBaud);
}

TEST_F(LoaderDevice, HailAnsweredWithUpdateModeAsFramedLine) {
    enterLoader();
    // The hail may come in pieces.
    const Bytes hail(LoaderMode::kHail);
    Bytes answer = joined(device.receive(hail.substr(0, 5)));
    answer += joined(device.receive(hail.substr(5)));
    EXPECT_EQ(packetsOf(answer), std::vector<Bytes>{"update firmware"});

    loader.misspelledAnswer = true;
    EXPECT_EQ(packetsOf(joined(device.receive(hail))), std::vector<Bytes>{"update firware"});
    loader.inUpdateConfig = true;
    EXPECT_EQ(packetsOf(joined(device.receive(hail))), std::vector<Bytes>{"update config"});
}

TEST_F(LoaderDevice, BlocksWrittenAndReadBack) {
    enterLoader();
    const Bytes w = writeCommand(111);
    // The first 300 bytes hold the command's header and only part of the block, so nothing is
    // answered until the rest arrives.
    Bytes answer = joined(device.receive(w.substr(0, 300)));
    EXPECT_TRUE(answer.empty()) << "half a block is not answered";
    answer = joined(device.receive(w.substr(300)));
    EXPECT_EQ(packetsOf(answer), std::vector<Bytes>{"OK"});
    EXPECT_EQ(loader.block(111), blockData(111));
    EXPECT_EQ(loader.block(110), Bytes(LoaderMode::kBlockSize, '\xFF')) << "other blocks untouched";

    // A read-back is 'R', the block number, the block's data and CR LF, kReadAnswerSize bytes in
    // all.
    const Bytes readBack = joined(device.receive(Bytes{'R', static_cast<char>(111)}));
    ASSERT_EQ(readBack.size(), LoaderMode::kReadAnswerSize);
    EXPECT_EQ(readBack, (Bytes{'R', static_cast<char>(111)} + blockData(111) + "\r\n"));

    EXPECT_EQ(packetsOf(joined(device.receive(Bytes{'W', static_cast<char>(112)} + blockData(0)))),
              std::vector<Bytes>{"ERROR"});
}

TEST_F(LoaderDevice, BadReadBackFirstNThenRight) {
    enterLoader();
    // The first two read-backs of block 3 are the right size but wrong; the third is right, and
    // the stored block stays correct throughout.
    loader.badReadBackFirstN[3] = 2;
    device.receive(writeCommand(3));
    const Bytes right = Bytes{'R', 3} + blockData(3) + "\r\n";
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const Bytes got = joined(device.receive(Bytes{'R', 3}));
        ASSERT_EQ(got.size(), right.size());
        EXPECT_EQ(got == right, attempt == 3) << "attempt " << attempt;
    }
    EXPECT_EQ(loader.block(3), blockData(3)) << "the memory itself holds the block";
}

TEST_F(LoaderDevice, SilentLoaderAnswersNothing) {
    enterLoader();
    loader.loaderSilent = true;
    // A silent loader answers neither the hail, the write nor the read, and the write is not
    // counted either.
    EXPECT_TRUE(device.receive(Bytes(LoaderMode::kHail) + writeCommand(0) + Bytes{'R', 0}).empty());
    EXPECT_EQ(loader.writesOf(0), 0);
}

TEST_F(LoaderDevice, ExitLeavesForTheNormalInterpreter) {
    // Configuration mode words mean nothing to the loader.
    enterLoader();
    EXPECT_TRUE(device.receive("@CNFG\r").empty());
    // A bare "E", with no CR, is enough for the loader to leave and return to the firmware baud.
    device.receive("E");
    EXPECT_FALSE(loader.active());
    EXPECT_EQ(device.baud(), LoaderMode::kFirmwareBaud);
    // Back in the normal interpreter, the same configuration commands get their usual answers.
    EXPECT_EQ(packetsOf(joined(device.receive("@CNFG\r"))), std::vector<Bytes>{"Update Config: start"});
    EXPECT_EQ(packetsOf(joined(device.receive("@CLEAR\r"))), std::vector<Bytes>{"CLEAR OK"});
    EXPECT_EQ(packetsOf(joined(device.receive("E\r"))), std::vector<Bytes>{"Update Config: stop"});
}
