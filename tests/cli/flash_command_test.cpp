// karvelon-cli flash as a shell runs it, against the virtual controller in real time.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "cli_run.h"

using namespace karvelon;
using karvelon::test::CliRun;
using karvelon::test::TempFolder;

namespace {

// A firmware file of `blocks` records of 2056 bytes: the block number (32-bit, little-endian)
// at 0 and data byte i of the block at 6 + 4i.
void writeFirmware(const std::filesystem::path& path, int blocks, std::size_t extraBytes = 0) {
    std::string content;
    for (int k = 0; k < blocks; ++k) {
        // Each record is 2056 bytes, zero-filled apart from the fields set below.
        std::string record(2056, '\0');
        // Block number k goes into bytes 0 to 3, lowest byte first. For example, k = 258 gives 02
        // 01 00 00.
        for (int b = 0; b < 4; ++b) record[static_cast<std::size_t>(b)] = static_cast<char>((k >> (8 * b)) & 0xFF);
        // 512 data bytes at offsets 6, 10, ... 2050, all inside the record. The value (i*7 + k*3)
        // & 0xFF differs from block to block.
        for (std::size_t i = 0; i < 512; ++i) record[6 + 4 * i] = static_cast<char>((i * 7 + k * 3) & 0xFF);
        content += record;
    }
    // Trailing 0x55 bytes leave a file that is not a whole number of records. For example, 3
    // blocks + 100 gives 6268 bytes, which is not a multiple of 2056.
    content += std::string(extraBytes, '\x55');
    std::ofstream(path, std::ios::binary) << content;
}

// True when part occurs anywhere in text.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(FlashCommand, ForcedUpdateCompletesAgainstTheVirtualController) {
    TempFolder folder;
    writeFirmware(folder / "firmware.bin", 112);
    // --force answers the jumper question, so the update runs unattended.
    const CliRun run = runCli(folder, "--demo flash firmware.bin --force");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Only the count of written blocks goes to stdout; progress and steps go to stderr.
    EXPECT_EQ(run.out, "Записано блоков: 112\n");
    EXPECT_TRUE(has(run.err, "Идет запись программы...0%\n")) << run.err;
    EXPECT_TRUE(has(run.err, "Идет запись программы...99%\n")) << run.err;
    EXPECT_TRUE(has(run.err, "перезапуск прибора...(п.6)\n")) << run.err;
    // The completion message must be the very last thing printed. Hard_Soft.txt is written in the
    // working folder.
    EXPECT_TRUE(run.err.ends_with("Запись программы завершена\n")) << run.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "Hard_Soft.txt"));
}

TEST(FlashCommand, JumperQuestionAnsweredNoOnTheTerminalStopsBeforeAnythingIsSent) {
    TempFolder folder;
    writeFirmware(folder / "firmware.bin", 112);
    // Without --force, the jumper question is read from standard input; "нет" (no) answers it.
    const CliRun run = runCli(folder, "--demo flash firmware.bin", "нет\n");
    // Refused with 3, and the progress line is never printed, because no block was sent.
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_TRUE(has(run.err, "Установите перемычку")) << run.err;
    EXPECT_TRUE(has(run.err, "в прибор ничего не отправлено")) << run.err;
    EXPECT_FALSE(has(run.err, "Идет запись программы")) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(FlashCommand, FileThatIsNotWholeRecordsIsRefusedBeforeConnecting) {
    TempFolder folder;
    // 3 whole records plus 100 bytes. The size check runs before connecting, so no connection
    // message appears.
    writeFirmware(folder / "firmware.bin", 3, 100);
    const CliRun run = runCli(folder, "--demo flash firmware.bin --force");
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_FALSE(has(run.err, "Соединение установлено")) << run.err;
    EXPECT_EQ(run.out, "");
}
