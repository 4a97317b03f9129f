// Golden round trips over tests/data/golden.cfg and tests/data/golden.img, the configuration
// of support/golden_configuration.h saved as a file and encoded as a write image, and
// tests/data/golden_zones.cfg, its zone rows of page 3 as file lines (only a file carries
// them).
//
// To regenerate the three files after a deliberate change of an encoder:
//   KARVELON_WRITE_GOLDEN=1 build/tests/files_tests --gtest_filter='Golden*'
// and commit them with the change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "config/configuration.h"
#include "config/image_assembly.h"
#include "files/atomic_file.h"
#include "files/config_file.h"
#include "support/golden_configuration.h"
#include "support/model_snapshot.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

using namespace karvelon;
using karvelon::test::ScriptedUi;
using karvelon::test::TempFolder;

namespace {

const std::filesystem::path kData = KARVELON_TEST_DATA;
const std::filesystem::path kGoldenFile = kData / "golden.cfg";
const std::filesystem::path kGoldenImage = kData / "golden.img";
const std::filesystem::path kGoldenZones = kData / "golden_zones.cfg";

struct Session {
    ExchangeMode mode = mode::Idle;
    ScriptedUi ui;
    Configuration config{mode, ui, {}, std::nullopt};
};

Bytes imageBytes(const ConfigurationImage& image) {
    return Bytes(reinterpret_cast<const char*>(image.data()), image.size());
}

ConfigurationImage toImage(BytesView bytes) {
    ConfigurationImage image = blankImage();
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    return image;
}

Bytes readFile(const std::filesystem::path& path) {
    std::string error;
    auto content = readWholeFile(path, kMaxConfigurationFileSize, error);
    EXPECT_TRUE(content) << path << ": " << error;
    return content.value_or("");
}

// The file and the image of the golden configuration, made from scratch.
std::pair<Bytes, Bytes> makeGolden(const std::filesystem::path& folder) {
    Session s;
    karvelon::test::fillGoldenConfiguration(s.config.model());
    EXPECT_TRUE(s.config.runPass(mode::Writing)) << s.ui.transcript();
    EXPECT_TRUE(s.ui.questions.empty()) << s.ui.transcript();
    const Bytes image = imageBytes(s.config.AssembleWriteImage());
    EXPECT_TRUE(saveConfigurationFile(s.config, folder / "golden.cfg")) << s.ui.transcript();
    return {readFile(folder / "golden.cfg"), image};
}

}  // namespace

TEST(Golden, TheStoredFilesAreWhatTheGoldenConfigurationGives) {
    TempFolder folder;
    const auto [file, image] = makeGolden(folder.path());
    const Bytes zones = karvelon::test::goldenZoneLines();
    if (std::getenv("KARVELON_WRITE_GOLDEN")) {
        std::string error;
        ASSERT_TRUE(writeFileAtomically(kGoldenFile, file, error)) << error;
        ASSERT_TRUE(writeFileAtomically(kGoldenImage, image, error)) << error;
        ASSERT_TRUE(writeFileAtomically(kGoldenZones, zones, error)) << error;
    }
    EXPECT_EQ(readFile(kGoldenFile), file) << "regenerate with KARVELON_WRITE_GOLDEN=1 if the change is meant";
    EXPECT_EQ(readFile(kGoldenImage), image) << "regenerate with KARVELON_WRITE_GOLDEN=1 if the change is meant";
    EXPECT_EQ(readFile(kGoldenZones), zones) << "regenerate with KARVELON_WRITE_GOLDEN=1 if the change is meant";
}

TEST(Golden, TheRulesLeaveTheGoldenConfigurationAsItIs) {
    Session s;
    karvelon::test::fillGoldenConfiguration(s.config.model());
    auto settings = [&] {
        auto all = karvelon::test::snapshot(s.config.model(), true);
        std::erase_if(all, [](const auto& entry) { return entry.first.rfind("Label_", 0) == 0; });  // display only
        return all;
    };
    const auto filled = settings();
    s.config.rules().INIT_INTERFACE();
    EXPECT_EQ(karvelon::test::differences(filled, settings()), "");
}

TEST(Golden, EveryFieldIsSetAwayFromItsDefault) {
    Session defaults;
    defaults.config.rules().INTERFACE_Null();
    ASSERT_TRUE(defaults.config.runPass(mode::FileEncoding)) << defaults.ui.transcript();
    Session golden;
    karvelon::test::fillGoldenConfiguration(golden.config.model());
    ASSERT_TRUE(golden.config.runPass(mode::Writing)) << golden.ui.transcript();
    // A 24-hour input keeps no delays: the rules hold them at 0.
    auto delayOfA24HourInput = [&](int id) {
        for (int n = 1; n <= 8; ++n)
            if ((id == 100 * n + 5 || id == 1000 * n + 50) && golden.config.model().wiredInput(n).control24.value())
                return true;
        return false;
    };
    for (const auto& [id, slot] : golden.config.table().slots()) {
        // The analogue settings of wired inputs 1..6 are reserved: no encoder writes them.
        const bool analogReserve = id >= 191 && id <= 694 && id % 100 >= 91 && id % 100 <= 94;
        if (analogReserve || delayOfA24HourInput(id)) continue;
        EXPECT_NE(slot.value, defaults.config.table().value(id)) << "id " << id;
    }
}

TEST(Golden, ImageDecodeImageIsByteIdentical) {
    const Bytes golden = readFile(kGoldenImage);
    ASSERT_EQ(golden.size(), kImageSize);
    Session s;
    s.config.applyRead(toImage(golden));
    EXPECT_TRUE(s.ui.shown.empty()) << s.ui.transcript();
    ASSERT_TRUE(s.config.runPass(mode::Writing)) << s.ui.transcript();
    EXPECT_EQ(imageBytes(s.config.AssembleWriteImage()), golden);
}

TEST(Golden, FileLoadSaveIsByteIdentical) {
    const Bytes golden = readFile(kGoldenFile);
    Session s;
    ASSERT_TRUE(loadConfigurationFile(s.config, kGoldenFile)) << s.ui.transcript();
    TempFolder folder;
    ASSERT_TRUE(saveConfigurationFile(s.config, folder / "again.cfg")) << s.ui.transcript();
    EXPECT_EQ(readFile(folder / "again.cfg"), golden);
}

TEST(Golden, EverySectionIsInTheImage) {
    const Bytes golden = readFile(kGoldenImage);
    ASSERT_EQ(golden.size(), kImageSize);
    // The first and last byte of each section's range, as the device lays it out: thermo
    // codes and settings, TM key codes, names and night bytes, the sixteen wireless inputs and
    // the last of their 160 sensor code bytes, and the two bytes that mark them in use.
    for (unsigned address : {0x1380u, 0x13B0u, 0x1448u, 0x1450u, 0x14C8u, 0x155Eu, 0x1563u, 0x1570u, 0x177Fu,
                             0x1780u, 0x1B3Fu, 0x1086u, 0x1087u})
        EXPECT_NE(static_cast<unsigned char>(golden[address - kImageBase]), 0xFFu) << std::hex << address;
    EXPECT_EQ(golden[0x1086 - kImageBase], '\0');  // inputs 1..8 all in use
    EXPECT_EQ(golden[0x1087 - kImageBase], '\0');  // and 9..16
}

// The zone rows reach the editor from a file only; loading them with the golden file gives
// the whole golden configuration, and the next save leaves them out again.
TEST(Golden, TheFilesLoadIntoTheGoldenConfigurationWithItsZoneRows) {
    Session filled;
    karvelon::test::fillGoldenConfiguration(filled.config.model());
    filled.config.rules().INIT_INTERFACE();

    TempFolder folder;
    std::string error;
    ASSERT_TRUE(writeFileAtomically(folder / "with_zones.cfg", readFile(kGoldenZones) + readFile(kGoldenFile), error))
        << error;
    Session loaded;
    ASSERT_TRUE(loadConfigurationFile(loaded.config, folder / "with_zones.cfg")) << loaded.ui.transcript();
    EXPECT_EQ(karvelon::test::differences(karvelon::test::snapshot(filled.config.model()),
                                          karvelon::test::snapshot(loaded.config.model())),
              "");

    ASSERT_TRUE(saveConfigurationFile(loaded.config, folder / "again.cfg")) << loaded.ui.transcript();
    EXPECT_EQ(readFile(folder / "again.cfg"), readFile(kGoldenFile));
}

TEST(Golden, AReadAndAFileLoadLeaveTheSameEditor) {
    Session fromImage;
    fromImage.config.applyRead(toImage(readFile(kGoldenImage)));
    Session fromFile;
    ASSERT_TRUE(loadConfigurationFile(fromFile.config, kGoldenFile));
    // Only the remote registration area differs: a read takes the device's 50 bytes.
    EXPECT_EQ(karvelon::test::differences(karvelon::test::snapshot(fromImage.config.model()),
                                          karvelon::test::snapshot(fromFile.config.model())),
              "");
}
