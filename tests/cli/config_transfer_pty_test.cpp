// karvelon-cli read and write over a real pseudo-terminal: the virtual controller is served
// on it at the line's real pace, and the program talks to it through its real serial port,
// as it would to the controller on a USB adapter.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "config/configuration.h"
#include "files/atomic_file.h"
#include "files/config_file.h"
#include "sim/config_memory.h"
#include "sim/pty_link.h"
#include "sim/virtual_controller.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

using namespace karvelon;
using karvelon::test::TempFolder;

namespace {

// The reference configuration whose image the device is loaded with or compared against.
const std::filesystem::path kGolden = std::filesystem::path(KARVELON_TEST_DATA) / "golden.cfg";

struct Outcome {
    int exitCode = -1;
    std::string err;
};

// Reads up to 1 MiB. On failure it returns "(unreadable: ...)" text so a comparison shows why.
Bytes contentOf(const std::filesystem::path& path) {
    std::string error;
    return readWholeFile(path, 1 << 20, error).value_or("(unreadable: " + error + ")");
}

// The image a write of this configuration file puts into the controller.
ConfigurationImage imageOfFile(const std::filesystem::path& file) {
    // The image is built in-process by the same write pass the program runs, so device memory can
    // be compared against it directly.
    ExchangeMode mode = mode::Idle;
    test::ScriptedUi ui;
    // No pause callback ({}) and no log folder (nullopt) are given to this configuration.
    Configuration config(mode, ui, {}, std::nullopt);
    // EXPECT rather than ASSERT, so a failing load still returns an image and the mismatch shows
    // up in the caller's comparison.
    EXPECT_TRUE(loadConfigurationFile(config, file)) << ui.transcript();
    // AssembleWriteImage builds from the lines of the last pass, so the Writing pass must run
    // first.
    EXPECT_TRUE(config.runPass(mode::Writing)) << ui.transcript();
    return config.AssembleWriteImage();
}

class ConfigTransferOverPty : public ::testing::Test {
protected:
    // Members are built in declaration order (folder, device, link), so link can use both. The
    // link is started before any test body talks to it. baudPace keeps the exchange at the serial
    // line's real speed.
    ConfigTransferOverPty() : link(device, {(folder / "ttyKARVELON").string(), /*baudPace=*/true}) { link.start(); }

    // Every run goes through --port to the pseudo-terminal's path, not through --demo.
    Outcome cli(const std::string& args) {
        const std::string command = "cd '" + folder.path().string() + "' && '" KARVELON_CLI "' --port '" +
                                    link.linkPath() + "' " + args + " > stdout.txt 2> stderr.txt";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentOf(folder / "stderr.txt")};
    }

    // Device memory is reached only through withDevice, the link's way of handing over the device
    // it is serving.
    ConfigurationImage deviceMemory() {
        ConfigurationImage image{};
        link.withDevice([&](sim::VirtualController& d) { std::copy(d.memory().begin(), d.memory().end(), image.begin()); });
        return image;
    }
    // Loads an image straight into the device's memory, with no exchange on the line.
    void setDeviceMemory(const ConfigurationImage& image) {
        link.withDevice([&](sim::VirtualController& d) { std::copy(image.begin(), image.end(), d.memory().begin()); });
    }

    // The order of these three members matters for the constructor above.
    TempFolder folder;
    sim::VirtualController device;
    sim::PtyLink link;
};

}  // namespace

TEST_F(ConfigTransferOverPty, ReadSavesAFileWhoseImageIsTheDevicesMemory) {
    // The device starts out holding exactly what a write of the golden file would put there.
    setDeviceMemory(imageOfFile(kGolden));

    const Outcome run = cli("read --out read.cfg");

    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A byte-for-byte check that the saved file, written again, would give back what was read.
    EXPECT_EQ(imageOfFile(folder / "read.cfg"), deviceMemory());
    EXPECT_NE(run.err.find("Чтение конфигурации завершено."), std::string::npos) << run.err;
}

TEST_F(ConfigTransferOverPty, ReadThatFailsLeavesTheOldFileAsItWas) {
    setDeviceMemory(imageOfFile(kGolden));
    // With badChecksumFirstN set on the device's configuration memory, the read is expected to
    // fail.
    link.withDevice([](sim::VirtualController& d) { d.feature<sim::ConfigMemory>()->badChecksumFirstN = {{3, 100}}; });
    std::string error;
    // An earlier file with known content, which a failed read must not replace.
    ASSERT_TRUE(writeFileAtomically(folder / "read.cfg", "earlier", error)) << error;

    const Outcome run = cli("read --out read.cfg");

    // Exit code 1 marks a failed exchange with the device, as opposed to 3 for refused input.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("Чтение завершено неудачно."), std::string::npos) << run.err;
    EXPECT_EQ(contentOf(folder / "read.cfg"), "earlier");
}

TEST_F(ConfigTransferOverPty, WritePutsTheFilesImageIntoTheDevice) {
    ConfigurationImage junk;
    // Filled with 0x5A, so any area the write left untouched would show in the comparison.
    junk.fill(0x5A);
    setDeviceMemory(junk);

    const Outcome run = cli("write '" + kGolden.string() + "'");

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(deviceMemory(), imageOfFile(kGolden));
    // After a successful write the device must have left its configuration mode.
    link.withDevice([](sim::VirtualController& d) { EXPECT_FALSE(d.feature<sim::ConfigMemory>()->inConfigMode()); });
    EXPECT_NE(run.err.find("Запись конфигурации успешно завершена"), std::string::npos) << run.err;
}

TEST_F(ConfigTransferOverPty, WriteOfAFileThatCannotBeLoadedSendsNothing) {
    std::string error;
    // The first line parses and the second does not, so the load fails before anything is sent.
    ASSERT_TRUE(writeFileAtomically(folder / "bad.cfg", "-102;@WRBF 0X1200 0X00\r\nnot a line\r\n", error)) << error;

    // A file that fails to parse and a file that does not exist are both refused with 3.
    for (const std::string file : {"bad.cfg", "missing.cfg"}) {
        const Outcome run = cli("write " + file);
        EXPECT_EQ(run.exitCode, 3) << file << "\n" << run.err;
    }
    // The device received no byte at all, not even the start of a connection.
    link.withDevice([](sim::VirtualController& d) { EXPECT_EQ(d.received(), ""); });
}
