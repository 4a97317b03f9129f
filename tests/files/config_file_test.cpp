/*
 * Tests saving the editor's configuration to a file and loading one back through Configuration,
 * with a scripted UI recording messages and a temporary folder holding the files. A save runs the
 * encoders, writes the formatted lines and reports completion, and a refused encoding leaves the
 * old file as it was. A refused load leaves the editor, the remote area and the session mode
 * unchanged. An accepted load resets the editor and hands each parameter to the decoder in file
 * order, and save, load and save again give the same bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "config/configuration.h"
#include "files/atomic_file.h"
#include "files/config_file.h"
#include "support/model_snapshot.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

using namespace karvelon;
using karvelon::test::ScriptedUi;
using karvelon::test::TempFolder;

namespace {

// Members are built in declaration order: mode, ui and folder exist before config, which is given
// mode and ui, and m refers into config, so this order must stay.
struct Fixture {
    ExchangeMode mode = mode::Idle;
    ScriptedUi ui;
    TempFolder folder;
    Configuration config{mode, ui, {}, std::nullopt};
    EditorModel& m = config.model();

    // Reads with the configuration file size limit; a failed read fails the test and yields empty
    // bytes.
    Bytes read(const std::string& name) {
        std::string error;
        auto content = readWholeFile(folder / name, kMaxConfigurationFileSize, error);
        EXPECT_TRUE(content) << error;
        return content.value_or("");
    }
    void write(const std::string& name, BytesView content) {
        std::string error;
        ASSERT_TRUE(writeFileAtomically(folder / name, content, error)) << error;
    }
    // Counts entries in the folder, so a leftover temporary file would raise the count above one.
    std::size_t files() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder.path()), {}));
    }
};

void setSomeValues(EditorModel& m) {
    m.wiredInput(2).activate.set(true);
    m.wiredInput(2).smsText.set("Окно кухни");
    m.wiredInput(2).armDelay.set(45);
    m.general.email.set("dom@example.ru");
    m.general.phones[1].set("+79161234567");
}

}  // namespace

TEST(ConfigFileSave, WritesTheLinesOfAFilePassAndTheRemoteArea) {
    Fixture f;
    setSomeValues(f.m);
    ASSERT_TRUE(saveConfigurationFile(f.config, f.folder / "a.cfg")) << f.ui.transcript();
    const Bytes text = f.read("a.cfg");
    EXPECT_EQ(text, formatConfigurationFile(f.config.lines(), f.config.remoteArea()));
    // The arming delay 45 is written as 0x2D, with the "-" sign, at id 205.
    EXPECT_NE(text.find("-205;@WRBF 0X1245 0X2D\r\n"), Bytes::npos);  // input 2's arming delay
    // The 87 bytes are "+0;" (3), an area of 82 bytes of 0xFF and the closing CR LF (2), since a
    // fresh configuration's area here is 82 bytes of 0xFF.
    EXPECT_EQ(text.substr(text.size() - 87), "+0;" + Bytes(82, '\xFF') + "\r\n");
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text, "Запись в файл завершена.");
    EXPECT_EQ(f.ui.shown[0].wait, 0);
    EXPECT_EQ(f.mode, mode::Idle);
    EXPECT_EQ(f.files(), 1u);
}

TEST(ConfigFileSave, ARefusingEncoderLeavesThePreviousFileAsItWas) {
    Fixture f;
    f.write("a.cfg", "previous");
    // With the daily report on and no e-mail address set, the general-parameter encoder refuses.
    // The save then stops before writing, and the file keeps "previous".
    f.m.general.dailyReport.set(true);  // without an e-mail address
    EXPECT_FALSE(saveConfigurationFile(f.config, f.folder / "a.cfg"));
    EXPECT_EQ(f.read("a.cfg"), "previous");
    EXPECT_EQ(f.files(), 1u);
    EXPECT_TRUE(f.ui.saw("Ошибка конфигурации общих параметров.")) << f.ui.transcript();
    EXPECT_FALSE(f.ui.saw("Запись в файл завершена."));
    EXPECT_EQ(f.mode, mode::Idle);
}

TEST(ConfigFileSave, AFolderThatCannotBeWrittenIsReported) {
    Fixture f;
    EXPECT_FALSE(saveConfigurationFile(f.config, f.folder / "missing" / "a.cfg"));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    // rfind at position 0 checks that the message starts with this prefix.
    EXPECT_EQ(f.ui.shown[0].text.rfind("Не удалось записать файл ", 0), 0u) << f.ui.shown[0].text;
    EXPECT_EQ(f.mode, mode::Idle);
}

TEST(ConfigFileLoad, AMalformedFileIsRefusedWholeAndTheEditorKeepsWhatItHeld) {
    Fixture f;
    setSomeValues(f.m);
    f.config.setRemoteArea("remotes");
    // The rules run first, so the snapshot holds a settled editor to compare against after the
    // refused load.
    f.config.rules().INIT_INTERFACE();
    const auto before = karvelon::test::snapshot(f.m);
    f.mode = mode::Idle;
    // Good lines first: as the device's program read files, these would have been applied.
    f.write("bad.cfg",
            "-205;@WRBF 0X1245 0X05\r\n"
            "+206;@WRBF 0X1246 0X41\r\n"
            "-207;@WRBF 0X1247 0XZZ\r\n"
            "+0;" + Bytes(82, '\xFF') + "\r\n");
    EXPECT_FALSE(loadConfigurationFile(f.config, f.folder / "bad.cfg"));
    EXPECT_EQ(karvelon::test::differences(before, karvelon::test::snapshot(f.m)), "");
    EXPECT_EQ(f.config.remoteArea(), "remotes");
    EXPECT_EQ(f.mode, mode::Idle);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_NE(f.ui.shown[0].text.find("строка 3"), std::string::npos) << f.ui.shown[0].text;
    // The refusal is shown with wait 1, while the completion messages in these tests use wait 0.
    EXPECT_EQ(f.ui.shown[0].wait, 1);
}

TEST(ConfigFileLoad, AFileThatCannotBeReadIsReportedAndChangesNothing) {
    Fixture f;
    setSomeValues(f.m);
    const auto before = karvelon::test::snapshot(f.m);
    EXPECT_FALSE(loadConfigurationFile(f.config, f.folder / "none.cfg"));
    EXPECT_EQ(karvelon::test::differences(before, karvelon::test::snapshot(f.m)), "");
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text.rfind("Не удалось прочитать файл ", 0), 0u);
}

TEST(ConfigFileLoad, AFileWithOnlyTheRemoteAreaOrNothingResetsTheEditor) {
    struct Case { Bytes text; Bytes area; };
    const Case cases[] = {
        {"+0;" + Bytes(50, '\x07') + "\r\n", Bytes(50, '\x07')},
        {"", "unchanged"},
    };
    for (const auto& c : cases) {
        Fixture defaults;
        // A second fixture reset by INTERFACE_Null supplies the defaults that the loaded editor is
        // compared against.
        defaults.config.rules().INTERFACE_Null();
        Fixture f;
        setSomeValues(f.m);
        f.config.setRemoteArea("unchanged");
        // Both files are accepted and the editor ends equal to the defaults. An area line replaces
        // the area, while an empty file leaves "unchanged" in place, and ConfigLoaded becomes 1
        // either way.
        EXPECT_TRUE(loadConfigurationText(f.config, c.text));
        EXPECT_EQ(karvelon::test::differences(karvelon::test::snapshot(defaults.m), karvelon::test::snapshot(f.m)), "");
        EXPECT_EQ(f.config.remoteArea(), c.area);
        ASSERT_EQ(f.ui.shown.size(), 1u);
        EXPECT_EQ(f.ui.shown[0].text, "Чтение из файла завершено.");
        EXPECT_EQ(f.ui.shown[0].wait, 0);
        EXPECT_EQ(f.mode, mode::Idle);
        EXPECT_EQ(f.m.ConfigLoaded, 1);
    }
}

TEST(ConfigFileLoad, ParametersReachTheDecoderInTheFileForms) {
    Fixture f;
    std::vector<std::pair<int, Bytes>> delivered;
    std::vector<bool> decoding;
    // The callback records each id and value in delivery order, and whether the model was marked
    // as decoding at that moment.
    f.config.decoder().on(4001, 4004, [&](int id, BytesView v) {
        delivered.emplace_back(id, Bytes(v));
        decoding.push_back(f.m.decoding);
    });
    ASSERT_TRUE(loadConfigurationText(f.config,
                                      "-4001;@WRBF 0X1000 0X0A\r\n"
                                      "+4002;@WRBF 0X1000 0X0A\r\n"
                                      "+4003;@WRBF 0X1000 0X41\r\n"
                                      "+4003;@WRBF 0X1001 0X00\r\n"
                                      "-4001;@WRBF 0X1000 0X0B\r\n"
                                      "-4004;\r\n"));
    // "-" lines arrive as text like "0X00: 0A", and "+" lines arrive as raw bytes. The two 4003
    // lines merge into 'A' and NUL, the second 4001 run arrives separately, and 4004 comes with no
    // bytes.
    const std::vector<std::pair<int, Bytes>> expected = {
        {4001, "0X00: 0A"}, {4002, "\x0A"}, {4003, Bytes("A\0", 2)}, {4001, "0X00: 0B"}, {4004, ""}};
    EXPECT_EQ(delivered, expected);
    EXPECT_EQ(decoding, std::vector<bool>(5, true));
    // decoding is set for every delivery and cleared once the load ends.
    EXPECT_FALSE(f.m.decoding);
}

TEST(ConfigFileLoad, TheLaterOfTwoRunsOfOneParameterWins) {
    Fixture f;
    ASSERT_TRUE(loadConfigurationText(f.config,
                                      "-302;@WRBF 0X1260 0X00\r\n"
                                      "-305;@WRBF 0X1275 0X0A\r\n"
                                      "-1003;@WRBF 0X1282 0XFE\r\n"
                                      "-305;@WRBF 0X1275 0X14\r\n"));
    // The second run of 305 carries 0x14, so the delay ends as 20, not the 10 (0x0A) of the first
    // run.
    EXPECT_EQ(f.m.wiredInput(3).armDelay.value(), 20);
}

TEST(ConfigFileRoundTrip, SaveLoadSaveKeepsTheFileByteForByteWithCrAndLfInTheRemoteArea) {
    Fixture first;
    setSomeValues(first.m);
    Bytes area;
    // 50 bytes alternating LF and CR check that line-end bytes inside the area survive both a save
    // and a load.
    for (int i = 0; i < 50; ++i) area += static_cast<char>(i % 2 ? '\r' : '\n');
    first.config.setRemoteArea(area);
    ASSERT_TRUE(saveConfigurationFile(first.config, first.folder / "a.cfg")) << first.ui.transcript();
    const Bytes saved = first.read("a.cfg");

    Fixture second;
    ASSERT_TRUE(loadConfigurationText(second.config, saved)) << second.ui.transcript();
    EXPECT_EQ(second.config.remoteArea(), area);
    ASSERT_TRUE(saveConfigurationFile(second.config, second.folder / "b.cfg")) << second.ui.transcript();
    // The second save must match the first byte for byte.
    EXPECT_EQ(second.read("b.cfg"), saved);
}
