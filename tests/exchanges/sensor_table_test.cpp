/*
 * Checks reading and writing of one wireless input's sensor codes through the controller's
 * 128-byte configuration blocks. A reading sends @CNFG, asks for each block in the input's layout
 * with 'R' and the block number, checks each 131-byte reply, and leaves with E. A write is allowed
 * only after a complete reading of the same input. It erases that input's segments with @CLRF,
 * then sends every block back with 'W', with the edited code rows patched in. The fixture fills
 * the simulated memory with a pattern so that a misplaced block shows when the memory is compared
 * with the saved copy.
 */
#include <gtest/gtest.h>

#include "config/configuration_image.h"
#include "dialogue_rig.h"
#include "editor/wireless_page.h"
#include "exchanges/sensor_table.h"
#include "sim/config_memory.h"
#include "sim/flash_segments.h"

using namespace karvelon;
using namespace karvelon::test;

namespace {

// 0x780 is 15 × 128, the first byte of block 15.
constexpr std::size_t kCodes = 0x780;  // 0x1780 in the memory

// Each input has ten six-byte codes, 60 bytes from kCodes + 60 × (input − 1), so input 3 starts at
// 0x780 + 120 = 0x7F8.
std::size_t codesOf(int input) { return kCodes + 60 * static_cast<std::size_t>(input - 1); }

// Builds the expected request stream: for each block, 'R' followed by one byte holding the block
// number.
Bytes requestsOf(std::initializer_list<int> blocks) {
    Bytes all;
    for (int b : blocks) all += Bytes{'R', static_cast<char>(b)};
    return all;
}

class SensorTableTest : public ::testing::Test {
protected:
    SensorTableTest() {
        // Every byte of the memory different from its neighbours, so a block put back in
        // the wrong place shows.
        auto& m = rig.device.memory();
        // Neighbouring bytes differ by 37 modulo 256, so no two adjacent bytes are equal.
        for (std::size_t i = 0; i < m.size(); ++i) m[i] = static_cast<std::uint8_t>(i * 37 + 11);
        // Input 3's codes straddle blocks 15 and 16: rows 1, 2, 4, 5 hold sensors, row 3 is empty.
        for (int row = 1; row <= 5; ++row) {
            const std::size_t at = codesOf(3) + 6 * static_cast<std::size_t>(row - 1);
            // Row r starts at 0x7F8 + 6 × (r − 1). Row 1 lies in block 15, row 2 spans the 0x800
            // boundary, and rows 3..5 lie in block 16. Row 3 is left all FF.
            for (std::size_t b = 0; b < 6; ++b)
                m[at + b] = row == 3 ? 0xFF : static_cast<std::uint8_t>(0xA0 + 0x10 * row / 2 + b);
        }
        // The prepared memory is kept here to compare against after writes.
        original = m;
    }

    void show(int input) {
        bp_interface(rig.model(), rig.ui, 1, input);
        // Reading and writing act on the input on screen, so the test stops here if the page did
        // not move.
        ASSERT_EQ(rig.model().wireless.CurrentWirelessInput, input);
    }
    sim::ConfigMemory& memory() { return rig.feature<sim::ConfigMemory>(); }
    sim::FlashSegments& flash() { return rig.feature<sim::FlashSegments>(); }
    TextSetting& cell(int row) { return rig.model().wireless.page.sensorCells[static_cast<std::size_t>(row - 1)]; }
    SensorCodeSlot& slot(int input, int row) {
        return rig.model().wireless.record(input).codes[static_cast<std::size_t>(row - 1)];
    }
    Bytes deviceBytes(std::size_t at, std::size_t n) {
        return Bytes(reinterpret_cast<const char*>(rig.device.memory().data()) + at, n);
    }
    // What the host sent after "@CNFG\r" up to the exit, the block requests of a reading.
    Bytes requestsSent() {
        const Bytes& all = rig.device.received();
        const std::size_t from = all.find("@CNFG\r");
        const std::size_t to = all.find("E\r", from);
        // Returns empty if @CNFG never went out. Adding 6 skips "@CNFG\r" itself.
        return from == Bytes::npos ? Bytes{} : all.substr(from + 6, to - from - 6);
    }

    SensorTable::Outcome read(int input) {
        // Reading takes the input on screen, so that input is shown first.
        show(input);
        const SensorTable::Outcome o = table.BitBtn11Click();
        EXPECT_TRUE(rig.runUntilClosed());
        return o;
    }
    SensorTable::Outcome write() {
        const SensorTable::Outcome o = table.BitBtn12Click();
        EXPECT_TRUE(rig.runUntilClosed());
        return o;
    }

    DialogueRig rig;
    SensorTable table{rig.session, rig.window};
    std::array<std::uint8_t, sim::VirtualController::kConfigSize> original{};
};

struct LayoutRow {
    int input;
    std::vector<int> blocks;
    int offset;
    std::vector<int> segments;
};

TEST(SensorTableLayoutTest, EachInputRequestsItsCodeBlocksFirstThenTheRestOfItsSegments) {
    // Blocks group by four into segments: 12..15 as 4, 16..19 as 5 and 20..23 as 6. The code
    // blocks come first, then the segments' other blocks in ascending order.
    const LayoutRow rows[] = {
        {1, {15, 12, 13, 14}, 1, {4}},
        {2, {15, 12, 13, 14}, 61, {4}},
        {3, {15, 16, 12, 13, 14, 17, 18, 19}, 121, {4, 5}},
        {4, {16, 17, 18, 19}, 53, {5}},
        {5, {16, 17, 18, 19}, 113, {5}},
        {6, {17, 16, 18, 19}, 45, {5}},
        {7, {17, 18, 16, 19}, 105, {5}},
        {8, {18, 16, 17, 19}, 37, {5}},
        {9, {18, 19, 16, 17}, 97, {5}},
        {10, {19, 16, 17, 18}, 29, {5}},
        {11, {19, 20, 16, 17, 18, 21, 22, 23}, 89, {5, 6}},
        {12, {20, 21, 22, 23}, 21, {6}},
        {13, {20, 21, 22, 23}, 81, {6}},
        {14, {21, 20, 22, 23}, 13, {6}},
        {15, {21, 22, 20, 23}, 73, {6}},
        {16, {22, 20, 21, 23}, 5, {6}},
    };
    for (const LayoutRow& r : rows) {
        const SensorTableLayout layout = sensorTableLayout(r.input);
        EXPECT_EQ(layout.blocks, r.blocks) << "input " << r.input;
        EXPECT_EQ(layout.offset, r.offset) << "input " << r.input;
        EXPECT_EQ(layout.segments, r.segments) << "input " << r.input;
        // offset is one more than the codes' byte position in their first block. Input 1 at 0x780
        // is byte 0 of block 15, giving 1, and input 3 at 0x7F8 is byte 120, giving 121. The 60
        // code bytes run into a second block when offset + 59 exceeds 128, as 121 + 59 = 180 does
        // for input 3.
        EXPECT_EQ(layout.codeBlocks, layout.offset + 59 > 128 ? 2 : 1) << "input " << r.input;
    }
}

TEST(SensorBlockReplyTest, NeedsTheChecksumByteAndTheRightChecksum) {
    ConfigurationImage image = blankImage();
    for (std::size_t i = 0; i < kBlockSize; ++i) image[i] = static_cast<std::uint8_t>(i);
    // 'R', the block number (0 here), 128 data bytes and the checksum make 131 bytes, with the
    // checksum at index 130.
    const Bytes reply = "R" + Bytes(1, '\0') + Bytes(reinterpret_cast<const char*>(image.data()), kBlockSize) +
                        static_cast<char>(BlockChecksum(image.data()));
    EXPECT_TRUE(goodSensorBlockReply(reply)) << "131 bytes: no line end needed";
    EXPECT_TRUE(goodSensorBlockReply(reply + "\r\n"));
    EXPECT_FALSE(goodSensorBlockReply(reply.substr(0, 130)));
    Bytes plainSum = reply;
    // The inverted checksum must be rejected.
    plainSum[130] = static_cast<char>(~BlockChecksum(image.data()));
    EXPECT_FALSE(goodSensorBlockReply(plainSum));
}

TEST_F(SensorTableTest, InputOneReadsItsCodesFromBlockFifteen) {
    auto& m = rig.device.memory();
    // Input 1's first code sits at 0x780, the start of block 15.
    std::copy_n("\x01\x02\x03\x04\x05\x06", 6, m.begin() + static_cast<std::ptrdiff_t>(codesOf(1)));
    EXPECT_EQ(read(1), SensorTable::Outcome::Done);
    EXPECT_EQ(requestsSent(), requestsOf({15, 12, 13, 14}));
    // The six bytes show as twelve hex digits in the first cell.
    EXPECT_EQ(cell(1).value(), "010203040506");
    EXPECT_EQ(slot(1, 1).bytes, Bytes("\x01\x02\x03\x04\x05\x06", 6));
    EXPECT_TRUE(table.readingComplete());
    EXPECT_TRUE(rig.device.received().ends_with("E\r"));
    EXPECT_FALSE(memory().inConfigMode());
}

TEST_F(SensorTableTest, InputThreeReadsCodesStraddlingTwoBlocks) {
    EXPECT_EQ(read(3), SensorTable::Outcome::Done);
    EXPECT_EQ(requestsSent(), requestsOf({15, 16, 12, 13, 14, 17, 18, 19}));
    for (int row = 1; row <= 5; ++row) {
        const Bytes bytes = deviceBytes(codesOf(3) + 6 * static_cast<std::size_t>(row - 1), 6);
        // Row 3 was all FF, so it reads as an empty slot.
        if (row == 3) {
            EXPECT_EQ(cell(row).value(), "") << "an erased slot shows an empty row";
            EXPECT_TRUE(slot(3, row).empty());
        } else {
            EXPECT_EQ(slot(3, row).bytes, bytes) << row;
            EXPECT_EQ(cell(row).value(), slot(3, row).text) << row;
            EXPECT_EQ(cell(row).value().size(), 12u);
        }
    }
    EXPECT_TRUE(table.Panel_BP_Datchik);
    EXPECT_FALSE(rig.window.TreeView1);
    // BitBtn10Click closes the sensor panel and gives the tree and Panel3 back.
    table.BitBtn10Click();
    EXPECT_FALSE(table.Panel_BP_Datchik);
    EXPECT_TRUE(rig.window.TreeView1);
    EXPECT_TRUE(rig.window.Panel3);
}

TEST_F(SensorTableTest, WriteErasesTheSegmentsAndPutsBackEverythingButTheFiveRows) {
    ASSERT_EQ(read(3), SensorTable::Outcome::Done);
    // Row 1 gets a new code, row 2 is cleared, and row 3, FF until now, gets a code. Rows 4 and 5
    // stay as read.
    cell(1).set("0123456789AB");
    cell(2).set("");
    cell(3).set("CAFE00BEEF11");
    const std::size_t sentBefore = rig.device.received().size();

    EXPECT_EQ(write(), SensorTable::Outcome::Done);
    const Bytes sent = rig.device.received().substr(sentBefore);
    // Both segments are erased before configuration mode is entered.
    EXPECT_TRUE(sent.starts_with("@CLRF 4\r@CLRF 5\r@CNFG\r")) << sent.substr(0, 30);
    EXPECT_EQ(flash().erasesOf(4), 1);
    EXPECT_EQ(flash().erasesOf(5), 1);
    // Eight blocks, the two holding the codes first.
    std::vector<int> written;
    // Each write is 131 bytes: 'W', the block number, 128 data bytes and the checksum. The loop
    // collects block numbers until it meets a byte other than W.
    for (std::size_t at = sent.find("@CNFG\r") + 6; at + 131 <= sent.size() && sent[at] == 'W'; at += 131)
        written.push_back(static_cast<unsigned char>(sent[at + 1]));
    EXPECT_EQ(written, (std::vector<int>{15, 16, 12, 13, 14, 17, 18, 19}));
    EXPECT_TRUE(rig.ui.saw("Запись конфигурации успешно завершена:")) << rig.ui.transcript();

    // The controller's memory is what it was, but for rows 1..5 of input 3; slots 6..10 kept.
    auto expected = original;
    // A cleared row is written as six FF bytes. Rows 4 and 5 are taken from the device, and the
    // whole-memory comparison ties them to the original.
    const Bytes rows = Bytes("\x01\x23\x45\x67\x89\xAB", 6) + Bytes(6, '\xFF') + Bytes("\xCA\xFE\x00\xBE\xEF\x11", 6) +
                       deviceBytes(codesOf(3) + 18, 12);
    std::copy(rows.begin(), rows.end(), expected.begin() + static_cast<std::ptrdiff_t>(codesOf(3)));
    EXPECT_TRUE(rig.device.memory() == expected);
    // Slots 6..10, the 30 bytes after the first five rows, are unchanged.
    EXPECT_EQ(deviceBytes(codesOf(3) + 30, 30),
              Bytes(reinterpret_cast<const char*>(original.data()) + codesOf(3) + 30, 30));
    EXPECT_EQ(slot(3, 1).text, "0123456789AB");
    EXPECT_TRUE(slot(3, 2).empty());
}

TEST_F(SensorTableTest, WriteIsRefusedWithoutACompleteReadingOfThisInput) {
    show(3);
    EXPECT_EQ(write(), SensorTable::Outcome::Refused) << "never read";

    ASSERT_EQ(read(1), SensorTable::Outcome::Done);
    show(3);
    EXPECT_EQ(write(), SensorTable::Outcome::Refused) << "another input was read";

    // Block 17 never answers, so the reading of input 3 fails and stays incomplete.
    memory().neverAnswerBlock = 17;
    EXPECT_EQ(read(3), SensorTable::Outcome::Failed);
    EXPECT_EQ(write(), SensorTable::Outcome::Refused) << "a block did not come";

    // None of the three refused writes reached the controller: no success message, no erase, no
    // @CLRF and no block write.
    EXPECT_EQ(rig.ui.transcript().find("Запись конфигурации"), std::string::npos);
    EXPECT_EQ(flash().erasesOf(4) + flash().erasesOf(5), 0);
    EXPECT_TRUE(rig.ui.saw(SensorTable::kNoCompleteReading));
    EXPECT_EQ(rig.timesSent("@CLRF"), 0u);
    EXPECT_EQ(rig.timesSent("W"), 0u);
}

TEST_F(SensorTableTest, BadRepliesAreCountedOverTheWholeReading) {
    // Block 13 always fails: each failure steps back to block 12, which is good.
    memory().badChecksumFirstN = {{13, 1000}};
    // Block 13 fails on every read. The reading gives up after eleven reads of it, because
    // failures are counted over the whole reading, not per block.
    EXPECT_EQ(read(1), SensorTable::Outcome::Failed);
    EXPECT_EQ(memory().readsOf(13), 11);
    EXPECT_TRUE(rig.ui.saw("Ошибка при чтении датчиков. 3")) << rig.ui.transcript();
    EXPECT_FALSE(table.readingComplete());
    // Configuration mode is left even after a failed reading.
    EXPECT_FALSE(memory().inConfigMode());
}

TEST_F(SensorTableTest, ABadReplyReadsTheBlockBeforeAgain) {
    memory().badChecksumFirstN = {{16, 2}};
    EXPECT_EQ(read(3), SensorTable::Outcome::Done);
    // Each bad reply for block 16 steps back to block 15, so two failures add two extra 15, 16
    // pairs before the other blocks.
    EXPECT_EQ(requestsSent(), requestsOf({15, 16, 15, 16, 15, 16, 12, 13, 14, 17, 18, 19}));
    EXPECT_EQ(slot(3, 1).bytes, deviceBytes(codesOf(3), 6));
}

TEST_F(SensorTableTest, ControllerOutsideConfigurationModeEndsTheReading) {
    memory().silentOnConfigMode = true;
    // The controller ignores @CNFG, yet E is still sent and nothing is read.
    EXPECT_EQ(read(3), SensorTable::Outcome::NoConfigMode);
    EXPECT_TRUE(rig.ui.saw("Ошибка чтения датчиков."));
    EXPECT_TRUE(rig.device.received().ends_with("@CNFG\rE\r"));
}

TEST_F(SensorTableTest, RefusedEraseIsRepeatedThenGivenUp) {
    ASSERT_EQ(read(3), SensorTable::Outcome::Done);
    // Segment 5 refuses its first three erases, the fourth succeeds, and the write completes.
    flash().errorOnEraseFirstN = {{5, 3}};
    EXPECT_EQ(write(), SensorTable::Outcome::Done);
    EXPECT_EQ(flash().erasesOf(5), 4);

    flash().errorOnEraseFirstN = {{4, 1000}};
    rig.ui.shown.clear();
    EXPECT_EQ(write(), SensorTable::Outcome::Failed);
    // One erase comes from the previous write, plus eleven refused tries before the write gives
    // up.
    EXPECT_EQ(flash().erasesOf(4), 1 + 11);
    EXPECT_TRUE(rig.ui.saw("Ошибка при записи в прибор."));
    EXPECT_TRUE(rig.ui.saw("Ошибка предварительной очистки при записи в прибор."));
    // The two @CNFG come from the reading and the first write. The failed second write never
    // enters configuration mode.
    EXPECT_EQ(rig.timesSent("@CNFG"), 2u) << "no configuration mode after a failed erase";
}

TEST_F(SensorTableTest, UnconfirmedEraseOrBlockEndsTheWrite) {
    ASSERT_EQ(read(3), SensorTable::Outcome::Done);
    flash().neverConfirm = true;
    EXPECT_EQ(write(), SensorTable::Outcome::Failed);
    // With no erase confirmed, the write stops at the first segment erased, segment 4.
    EXPECT_TRUE(rig.ui.saw("Ошибка при записи в прибор. Нет подтверждения записи. блок:4")) << rig.ui.transcript();

    flash().neverConfirm = false;
    memory().neverConfirmBlock = 12;
    EXPECT_EQ(write(), SensorTable::Outcome::Failed);
    // For input 3 the blocks go out in the order 15, 16, 12, so the unconfirmed block 12 is the
    // third sent.
    EXPECT_TRUE(rig.ui.saw("Ошибка при записи в прибор. Нет подтверждения записи. блок:3")) << rig.ui.transcript();
    EXPECT_TRUE(rig.device.received().ends_with("E\r"));
    EXPECT_FALSE(memory().inConfigMode());

    // The reading still holds every block: the next write puts the segments back whole.
    memory().neverConfirmBlock.reset();
    EXPECT_EQ(write(), SensorTable::Outcome::Done);
    // Blocks 12..15 (512 bytes from 12 × 128) match the original again, because the reading still
    // held them whole.
    EXPECT_EQ(deviceBytes(12 * 128, 4 * 128), Bytes(reinterpret_cast<const char*>(original.data()) + 12 * 128, 4 * 128));
}

TEST_F(SensorTableTest, RefusedBlockIsSentAgain) {
    ASSERT_EQ(read(1), SensorTable::Outcome::Done);
    // Block 15 is refused twice and so is sent three times. No cell changed, so the memory ends
    // equal to the original.
    memory().errorOnWriteFirstN = {{15, 2}};
    EXPECT_EQ(write(), SensorTable::Outcome::Done);
    EXPECT_EQ(memory().writesOf(15), 3);
    EXPECT_TRUE(rig.device.memory() == original);
}

TEST_F(SensorTableTest, ShortOrGarbledRowIsRefusedBeforeAnythingIsSent) {
    ASSERT_EQ(read(3), SensorTable::Outcome::Done);
    const std::size_t sentBefore = rig.device.received().size();
    // Five characters where twelve are needed.
    cell(4).set("12345");
    EXPECT_EQ(write(), SensorTable::Outcome::Refused);
    EXPECT_TRUE(rig.ui.saw("Длина менее 12 символов"));
    EXPECT_EQ(table.selectedRow, 4);

    // Twelve characters, but Z is not a hex digit.
    cell(4).set("12345678901Z");
    EXPECT_EQ(write(), SensorTable::Outcome::Refused);
    EXPECT_EQ(table.selectedRow, 4);
    // Neither refused write sent anything to the device.
    EXPECT_EQ(rig.device.received().size(), sentBefore);
    EXPECT_EQ(slot(3, 4).bytes, deviceBytes(codesOf(3) + 18, 6)) << "the slot keeps what was read";
}

TEST_F(SensorTableTest, DeleteAllEmptiesTheRowsHereOnly) {
    ASSERT_EQ(read(3), SensorTable::Outcome::Done);
    // BitBtn13Click clears the five rows on the page and in the record without any exchange with
    // the controller.
    table.BitBtn13Click();
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(cell(row).value(), "");
        EXPECT_TRUE(slot(3, row).empty());
    }
    EXPECT_TRUE(rig.device.memory() == original);
}

}  // namespace
