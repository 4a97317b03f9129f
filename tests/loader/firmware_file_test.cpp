/*
 * Tests of the firmware loader: the scrambling key, Scramble, ReadFirmwareFile, which turns a file
 * of fixed-size numbered records into one "W" command per block, the hex log text, and
 * Program_HARD, which finds and reads the file, reports failures through the UI and writes the
 * log. The helpers build records from the plainByte pattern, so each expected command and log line
 * is computed apart from the loader.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

#include "files/atomic_file.h"
#include "loader/firmware_file.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

using namespace karvelon;
using namespace karvelon::loader;
using karvelon::test::ScriptedUi;
using karvelon::test::TempFolder;

namespace {

// The seed "Пароходики Луна" and its zero byte, in Windows-1251.
const Bytes kSeed("\xCF\xE0\xF0\xEE\xF5\xEE\xE4\xE8\xEA\xE8\x20\xCB\xF3\xED\xE0\x00", 16);

// The firmware as the controller runs it: block m, byte i.
std::uint8_t plainByte(int m, std::size_t i) { return static_cast<std::uint8_t>(m * 37 + i * 5 + (i >> 8)); }

// A record as a firmware file holds it: the block's data scrambled with the key, byte k at
// 6 + 4k, every other byte a filler that must not reach the commands.
Bytes record(std::int32_t number, const Bytes& key, int plainBlock) {
    // Bytes that carry no data keep the 0x5A filler. The block number fills bytes 0 to 3.
    Bytes r(FirmwareRecordSize, '\x5A');
    const auto u = static_cast<std::uint32_t>(number);
    // The number is written little-endian in two's complement, so -1 becomes four 0xFF bytes and
    // 0x10005 keeps its high half; that is why the reader reports 65541 and not 5.
    for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    // key[k % 256] wraps the key, so each block of BlockSize bytes reuses it from byte 256 onward.
    for (std::size_t k = 0; k < BlockSize; ++k)
        r[6 + 4 * k] = static_cast<char>(plainByte(plainBlock, k) ^ static_cast<std::uint8_t>(key[k % 256]));
    return r;
}

// The command block m must become: "W", m, the data still scrambled.
Bytes expectedCommand(int m, const Bytes& key) {
    // The block number goes in as a single byte, and the data stays scrambled exactly as it is
    // stored in the file.
    Bytes c = "W";
    c += static_cast<char>(m);
    for (std::size_t k = 0; k < BlockSize; ++k)
        c += static_cast<char>(plainByte(m, k) ^ static_cast<std::uint8_t>(key[k % 256]));
    return c;
}

// Each record m carries block m's own data, so records can be given in any order.
Bytes fileOf(const std::vector<int>& numbers, const Bytes& key) {
    Bytes f;
    for (int m : numbers) f += record(m, key, m);
    return f;
}

// Every line must end with CR LF: any text after the last one fails the test, but the lines before
// it are still returned.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// The size limit is 1u << 24 bytes. A failed read fails the test and returns "".
std::string read(const std::filesystem::path& path) {
    std::string error;
    auto content = readWholeFile(path, 1u << 24, error);
    EXPECT_TRUE(content) << error;
    return content.value_or("");
}

}  // namespace

// Bytes 16·r + j, for r from 1, hold seed[j] + seed[r−1] modulo 256. For example, byte 16 is 0xCF
// + 0xCF = 0x19E, kept as 0x9E, and byte 176 pairs seed[0] with seed[10].
TEST(ScramblingKey, IsTheSeedThenTheSeedShiftedByEachOfItsFirstFifteenBytes) {
    const Bytes key = BuildScramblingKey();
    ASSERT_EQ(key.size(), 256u);
    EXPECT_EQ(key.substr(0, 16), kSeed);
    EXPECT_EQ(byteAt(key, 16), 0x9E);   // П + П
    EXPECT_EQ(byteAt(key, 26), 0xEF);   // blank + П
    EXPECT_EQ(byteAt(key, 31), 0xCF);   // zero + П
    EXPECT_EQ(byteAt(key, 32), 0xAF);   // П + а
    EXPECT_EQ(byteAt(key, 176), 0xEF);  // П + blank, the eleventh seed byte
    EXPECT_EQ(byteAt(key, 240), 0xAF);  // П + а, the fifteenth seed byte
    EXPECT_EQ(byteAt(key, 255), 0xE0);
}

// Byte i is XORed with key[i % key.size()]: 0x01 ^ 0xFF = 0xFE, and 0x02 ^ 0x0F = 0x0D. An empty
// key leaves the data as it is. Because XOR undoes itself, scrambling twice gives the input back.
TEST(Scramble, XorsWithTheKeyRepeatedAndUndoesItself) {
    struct Case {
        Bytes data, key, out;
    };
    const Case cases[] = {
        {Bytes("\x01\x02\x03\x04\x05", 5), Bytes("\xFF\x0F", 2), Bytes("\xFE\x0D\xFC\x0B\xFA", 5)},
        {Bytes("\x01\x02", 2), Bytes("\x10\x20\x30", 3), Bytes("\x11\x22", 2)},
        {"", "\x10", ""},
        {"AB", "", "AB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Scramble(c.data, c.key), c.out);
        EXPECT_EQ(Scramble(c.out, c.key), c.data);
    }

    Bytes data;
    for (int i = 0; i < 1000; ++i) data += static_cast<char>(i * 7);
    const Bytes key = BuildScramblingKey();
    const Bytes scrambled = Scramble(data, key);
    EXPECT_NE(scrambled, data);
    // The key is 256 bytes, so byte 600 uses key[600 mod 256] = key[88], which is the same as
    // key[600 − 512].
    EXPECT_EQ(byteAt(scrambled, 600), static_cast<std::uint8_t>(data[600] ^ key[600 - 512]));
    EXPECT_EQ(Scramble(scrambled, key), data);
}

// Each record lands at its own block number, so order does not matter, and the other BlockCount
// entries stay empty.
TEST(ReadFirmwareFile, RecordsForTheFirstTenBlocksFillTenCommandsInAnyOrder) {
    const Bytes key = BuildScramblingKey();
    std::vector<int> ascending{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> descending(ascending.rbegin(), ascending.rend());
    for (const auto& order : {ascending, descending}) {
        std::string error;
        const auto commands = ReadFirmwareFile(fileOf(order, key), error);
        ASSERT_TRUE(commands) << error;
        for (int m = 0; m < BlockCount; ++m) {
            SCOPED_TRACE(m);
            if (m < 10)
                EXPECT_EQ((*commands)[static_cast<std::size_t>(m)], expectedCommand(m, key));
            else
                EXPECT_TRUE((*commands)[static_cast<std::size_t>(m)].empty());
        }
    }
}

// The second record for a block is ignored. Block 0 keeps block 5's data, but its command still
// names block 0, because the number comes from the record and not from its data.
TEST(ReadFirmwareFile, TheFirstRecordOfABlockNumberWins) {
    const Bytes key = BuildScramblingKey();
    // Block 111 twice: first with its own data, then with block 5's; block 0 the other way round.
    const Bytes file = record(111, key, 111) + record(0, key, 5) + record(111, key, 5) + record(0, key, 0);
    std::string error;
    const auto commands = ReadFirmwareFile(file, error);
    ASSERT_TRUE(commands) << error;
    EXPECT_EQ((*commands)[111], expectedCommand(111, key));
    EXPECT_EQ((*commands)[0].substr(2), expectedCommand(5, key).substr(2));
    EXPECT_EQ((*commands)[0].substr(0, 2), Bytes("W\0", 2));
}

// "a byte over" (2057) puts a record at 2056 bytes, and 4111 is 2·2056 − 1. A bad block number is
// reported with the record's 1-based index, and 112 is already out of range.
TEST(ReadFirmwareFile, RefusesAFileThatIsNotWholeRecordsOfBlocks) {
    const Bytes key = BuildScramblingKey();
    const Bytes good = record(3, key, 3);
    struct Case {
        const char* what;
        Bytes file;
        std::string mentions;
    };
    const Case cases[] = {
        {"empty", "", "пуст"},
        {"shorter than a record", good.substr(0, 1000), "1000 байт"},
        {"a byte over", good + "x", "2057 байт"},
        {"a byte short of two records", good + good.substr(1), "4111 байт"},
        {"block 112", record(112, key, 0), "в записи 1 номер блока 112"},
        {"block -1", record(-1, key, 0), "в записи 1 номер блока -1"},
        {"a number beyond 16 bits", record(0x10005, key, 0), "в записи 1 номер блока 65541"},
        {"a bad third record", good + good + record(200, key, 0), "в записи 3 номер блока 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ReadFirmwareFile(c.file, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// Blocks are listed in ascending order whatever the record order, so block 2 comes before 7. Each
// block gets a "--m--" header and 32 lines of 16 unscrambled bytes, every byte written in hex
// followed by a space.
TEST(FirmwareLog, HeadsEachFilledBlockAndDumpsItsUnscrambledBytes) {
    const Bytes key = BuildScramblingKey();
    std::string error;
    const auto commands = ReadFirmwareFile(fileOf({7, 2}, key), error);
    ASSERT_TRUE(commands) << error;
    const auto lines = linesOf(FirmwareLogText(*commands, key));
    ASSERT_EQ(lines.size(), 2u * (1 + 32));
    EXPECT_EQ(lines[0], "--2--");
    EXPECT_EQ(lines[33], "--7--");
    const std::regex hexLine("([0-9A-F]{2} ){16}");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % 33 == 0) continue;
        EXPECT_TRUE(std::regex_match(lines[i], hexLine)) << i << ": " << lines[i];
    }
    // Block 2 opens 4A 4F 54 ...; its second half opens one higher, where (i >> 8) steps.
    EXPECT_EQ(lines[1], "4A 4F 54 59 5E 63 68 6D 72 77 7C 81 86 8B 90 95 ");
    EXPECT_EQ(lines[17], "4B 50 55 5A 5F 64 69 6E 73 78 7D 82 87 8C 91 96 ");
    EXPECT_EQ(lines[32].substr(45), "46 ");  // byte 511: 74 + 2555 + 1
}

// ScriptedUi records each message shown and answers file dialogs from its files queue. put writes
// through writeFileAtomically and returns the full path.
class ProgramHard : public ::testing::Test {
protected:
    ScriptedUi ui;
    TempFolder folder;
    const Bytes key = BuildScramblingKey();
    const std::filesystem::path log = folder / kFirmwareLogName;

    std::string put(const std::string& name, BytesView content) {
        std::string error;
        EXPECT_TRUE(writeFileAtomically(folder / name, content, error)) << error;
        return (folder / name).string();
    }
};

// Block 4 appears twice, so eleven records fill ten blocks. The older log must be replaced
// entirely: exactly 330 lines, with no leftover text.
TEST_F(ProgramHard, PreparesTheCommandsAndRewritesTheLog) {
    put(kFirmwareLogName, "an older log that is longer than nothing\r\n");
    std::string Edit2 = put("fw.bin", fileOf({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 4}, key));
    const auto commands = Program_HARD(ui, Edit2, folder.path());
    ASSERT_TRUE(commands) << ui.transcript();
    EXPECT_TRUE(ui.shown.empty()) << ui.transcript();
    int filled = 0;
    for (int m = 0; m < BlockCount; ++m) filled += (*commands)[static_cast<std::size_t>(m)].empty() ? 0 : 1;
    EXPECT_EQ(filled, 10);
    EXPECT_EQ((*commands)[9], expectedCommand(9, key));

    const auto lines = linesOf(read(log));
    ASSERT_EQ(lines.size(), 10u * 33);
    for (int m = 0; m < 10; ++m) EXPECT_EQ(lines[static_cast<std::size_t>(m) * 33], "--" + std::to_string(m) + "--");
}

// An empty name makes Program_HARD ask the UI for a file, and the chosen path is written back into
// Edit2.
TEST_F(ProgramHard, AnEmptyNameAsksForTheFileAndKeepsTheChoice) {
    const std::string chosen = put("chosen.bin", fileOf({0}, key));
    ui.files.push_back(chosen);
    std::string Edit2;
    const auto commands = Program_HARD(ui, Edit2, folder.path());
    ASSERT_TRUE(commands) << ui.transcript();
    EXPECT_EQ(Edit2, chosen);
    EXPECT_EQ((*commands)[0], expectedCommand(0, key));
}

// A cancelled dialog and a missing file each give one message with wait 1, and neither touches the
// existing log.
TEST_F(ProgramHard, NoNameOrNoFileIsRefusedWithItsMessage) {
    put(kFirmwareLogName, "previous");
    ui.files.push_back(std::nullopt);  // the dialog cancelled
    std::string Edit2;
    EXPECT_FALSE(Program_HARD(ui, Edit2, folder.path()));
    EXPECT_TRUE(Edit2.empty());

    Edit2 = (folder / "absent.bin").string();
    EXPECT_FALSE(Program_HARD(ui, Edit2, folder.path()));

    ASSERT_EQ(ui.shown.size(), 2u) << ui.transcript();
    EXPECT_EQ(ui.shown[0].text, "не задано имя файла с текстом программы");
    EXPECT_EQ(ui.shown[1].text, "Ошибка открытия файда с тесктом программы");
    EXPECT_EQ(ui.shown[0].wait, 1);
    EXPECT_EQ(ui.shown[1].wait, 1);
    EXPECT_EQ(read(log), "previous");
}

// The bad third record is caught before any log is written, so the log still reads "previous".
TEST_F(ProgramHard, ADamagedFileIsRefusedBeforeTheLogIsTouched) {
    put(kFirmwareLogName, "previous");
    std::string Edit2 = put("fw.bin", fileOf({0, 1}, key) + record(112, key, 0));
    EXPECT_FALSE(Program_HARD(ui, Edit2, folder.path()));
    ASSERT_EQ(ui.shown.size(), 1u) << ui.transcript();
    EXPECT_NE(ui.shown[0].text.find("в записи 3 номер блока 112"), std::string::npos) << ui.transcript();
    EXPECT_EQ(ui.shown[0].wait, 1);
    EXPECT_EQ(read(log), "previous");
}

// A log folder that does not exist makes the call fail, and the message names the log file.
TEST_F(ProgramHard, ALogThatCannotBeWrittenStopsThePreparation) {
    std::string Edit2 = put("fw.bin", fileOf({0}, key));
    EXPECT_FALSE(Program_HARD(ui, Edit2, folder / "no such folder"));
    ASSERT_EQ(ui.shown.size(), 1u) << ui.transcript();
    EXPECT_NE(ui.shown[0].text.find(kFirmwareLogName), std::string::npos) << ui.transcript();
}

// rfind with position 0 tests for a prefix: the message must begin with the read-error text.
TEST_F(ProgramHard, AFolderInPlaceOfTheFileIsAReadError) {
    std::filesystem::create_directory(folder / "dir");
    std::string Edit2 = (folder / "dir").string();
    EXPECT_FALSE(Program_HARD(ui, Edit2, folder.path()));
    ASSERT_EQ(ui.shown.size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.shown[0].text.rfind("Не удалось прочитать файл с текстом программы", 0), 0u) << ui.transcript();
}
