// karvelon-cli's device commands run as a shell runs them, against the virtual controller.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "cli_run.h"

using namespace karvelon;
using karvelon::test::CliRun;
using karvelon::test::runCli;
using karvelon::test::TempFolder;

namespace {

// Runs with an empty standard input.
CliRun cli(const TempFolder& folder, const std::string& args) { return runCli(folder, args); }

// The message expected both from a port where nothing answers and from a port that does not exist.
const std::string kNoAnswer = "Ошибка связи(нет ответа). Проверьте подключено ли устройство.";

}  // namespace

TEST(DeviceCommands, IdentifyOnTheVirtualControllerPrintsTheDeviceInformation) {
    TempFolder folder;
    // --demo puts the virtual controller behind the program, so no port is needed.
    const CliRun run = cli(folder, "--demo identify");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // stdout carries only the device information as five label-tab-value lines; the connection
    // message goes to stderr.
    EXPECT_EQ(run.out,
              "Устройство:\tУмный карвело - 8х8 - RF - BOX\n"
              "Дата выпуска прошивки\tMar 14 2016 - 10:25:43\n"
              "Версия прошивки:\t5.7\n"
              "Аппаратная версия\tQuectelM95 (M95AR01A12)\n"
              "Оператор\tБилайн\n");
    EXPECT_NE(run.err.find("Соединение установлено. Порт: "), std::string::npos) << run.err;
}

TEST(DeviceCommands, PortWithoutAControllerFailsWithTheNoAnswerMessage) {
    TempFolder folder;
    // A pseudo-terminal that opens and never answers.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    // The master end stays open and is never read, so the slave path named by ptsname is a
    // terminal that opens and accepts writes but never replies.
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string silent = ptsname(master);

    // A silent terminal and a path that does not exist must fail alike, with 1 and the no-answer
    // message, and print nothing on stdout.
    for (const std::string& port : {silent, (folder / "no-such-port").string()}) {
        const CliRun run = cli(folder, "--port '" + port + "' identify");
        EXPECT_EQ(run.exitCode, 1) << port << "\n" << run.err;
        EXPECT_NE(run.err.find(kNoAnswer), std::string::npos) << port << "\n" << run.err;
        EXPECT_EQ(run.out, "") << port;
    }
    // The master is closed only after both runs, so the silent port stays openable throughout the
    // loop.
    close(master);
}

TEST(DeviceCommands, PortAndDemoTogetherAreAUsageError) {
    TempFolder folder;
    // --demo and --port both choose the line, so giving both is a usage error (2).
    const CliRun run = cli(folder, "--demo --port COM3 identify");
    EXPECT_EQ(run.exitCode, 2) << run.err;
}
