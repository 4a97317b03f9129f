// The short device dialogues from a shell, against the virtual controller behind --demo.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "cli_run.h"

using namespace karvelon;
using karvelon::test::CliRun;
using karvelon::test::runCli;
using karvelon::test::TempFolder;

namespace {

// Each call runs in a fresh folder of its own, so no run sees files left by another.
CliRun cli(const std::string& args) {
    TempFolder folder;
    return runCli(folder, args);
}

// Four rows of 16 bytes at 0x1090, 0x10A0, 0x10B0 and 0x10C0, all 0xFF: the 64-byte table printed
// after the remotes are deleted.
const std::string kErasedTable = "1090: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF\n"
                                 "10A0: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF\n"
                                 "10B0: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF\n"
                                 "10C0: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF\n";

}  // namespace

TEST(DeviceDialogueCommands, SignalPrintsTheLevelLabel) {
    const CliRun run = cli("--demo signal");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The level is printed as its label, value and unit, on one line.
    EXPECT_EQ(run.out, "-77 dBm\n");
}

TEST(DeviceDialogueCommands, SensorsWriteReadsTheTableThenWritesTheRows) {
    // Only rows 1 and 4 are given; the others are read from the device and written back unchanged.
    const CliRun run = cli("--demo sensors write --input 3 --row 1=0123456789AB --row 4=aabbccddeeff");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // All five rows are printed, in "row-tab-code" form; rows 2, 3 and 5 are empty, and row 4
    // keeps the lower case it was given in.
    EXPECT_EQ(run.out, "1\t0123456789AB\n2\t\n3\t\n4\taabbccddeeff\n5\t\n");
    EXPECT_NE(run.err.find("Запись конфигурации успешно завершена:"), std::string::npos) << run.err;
}

TEST(DeviceDialogueCommands, MalformedRowIsRefusedBeforeConnecting) {
    // 11 hex digits where 12 are needed: refused with 3 before any connection is made.
    const CliRun run = cli("--demo sensors write --input 3 --row 1=0123456789A");
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.err.find("Соединение установлено"), std::string::npos) << run.err;
    // Row 6 is outside the table's five rows, which makes it a usage error (2) rather than a
    // refused value.
    EXPECT_EQ(cli("--demo sensors write --input 3 --row 6=0123456789AB").exitCode, 2);
}

TEST(DeviceDialogueCommands, DeletingRemotesNeedsForce) {
    // Without --force the confirmation is asked and refused, so the command exits with 3 and
    // prints no table.
    const CliRun asked = cli("--demo remotes delete");
    EXPECT_EQ(asked.exitCode, 3) << asked.err;
    EXPECT_NE(asked.err.find("Вы действительно хотите удалить пульты?"), std::string::npos);
    EXPECT_EQ(asked.out, "");

    const CliRun forced = cli("--force --demo remotes delete");
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    // Once forced, the table read back after the delete is all erased.
    EXPECT_EQ(forced.out, kErasedTable);
}

TEST(DeviceDialogueCommands, CapturePrintsTheCodes) {
    const CliRun key = cli("--demo capture key 4");
    EXPECT_EQ(key.exitCode, 0) << key.err;
    EXPECT_EQ(key.out, "01A2B3C4D5E6F708\n");

    const CliRun thermo = cli("--demo capture thermo 2");
    EXPECT_EQ(thermo.exitCode, 0) << thermo.err;
    // A thermo capture prints the sensor's code, a tab and its temperature.
    EXPECT_EQ(thermo.out, "28FF4C6B5016048A\t23\n");
    // Thermo sensor 7 is outside the range the command takes, so it is a usage error.
    EXPECT_EQ(cli("--demo capture thermo 7").exitCode, 2);
}
