// What identification learns after the banner: clock, operator, module, firmware version.
#include <gtest/gtest.h>

#include <functional>

#include "config/cp1251.h"
#include "editor/operator_presets.h"
#include "exchanges/firmware_versions.h"
#include "exchanges/operator_rules.h"
#include "link_rig.h"

using namespace karvelon;
using namespace karvelon::test;
using sim::DeviceIdentity;
using sim::GsmModule;

namespace {

// Shown when the operator answer has no usable network name, as with "+COPS: 0" or a missing SIM.
const std::string kSimMessage = "Ошибка определение оператора связи. Проверьте SIM-карту.";
const std::string kNoModule = "Ошибка определения модуля...\r\nПожалуйста, проверьте подключение.";

// A controller whose firmware dates itself "Dec 29 2015" and ends its information with "OK"
// as the fourth line.
DeviceIdentity releasedDec29() {
    // Three information lines put the controller's closing "OK" fourth; the date line is what the
    // firmware-version table uses.
    DeviceIdentity id = DeviceIdentity::Karvelo8x8();
    id.infoLines = {"Dec 29 2015 - 12:00:00", "GSM module", "Inputs 8, outputs 8"};
    return id;
}

}  // namespace

// Each case changes the module's operator answer and records the preset entry it should choose,
// whether the SIM message is shown and whether ATI is sent afterwards. Entry 4 is the fallback for
// a name that matches no preset.
TEST(Identification, OperatorAnswerChoosesThePresetAndDecidesWhetherTheModuleIsAsked) {
    struct Case {
        const char* what;
        std::function<void(GsmModule&)> setUp;
        int entry;
        bool simMessage;
        bool moduleAsked;
    };
    const std::vector<Case> cases = {
        {"Beeline between quotes", [](GsmModule&) {}, 2, false, true},
        {"МТС in the device's code page", [](GsmModule& m) { m.operatorName = toCp1251("МТС"); }, 0, false, true},
        {"unknown network", [](GsmModule& m) { m.operatorName = "Home Net"; }, 4, false, true},
        {"+COPS: 0", [](GsmModule& m) { m.operatorLineOverride = "+COPS: 0"; }, 4, true, false},
        {"no SIM card", [](GsmModule& m) { m.operatorName.reset(); }, 4, true, false},
        {"name without quotes", [](GsmModule& m) { m.operatorLineOverride = "+QSPN: Beeline,Beeline,,0"; }, 4, false,
         false},
    };
    for (const Case& c : cases) {
        LinkRig rig;
        sim::VirtualController& device = rig.attach("COM3");
        c.setUp(*device.feature<GsmModule>());
        ASSERT_TRUE(rig.connect()) << c.what;

        EXPECT_EQ(rig.identification().chosenOperator, c.entry) << c.what;
        EXPECT_EQ(rig.model().service.operatorPreset.index(), c.entry) << c.what;
        EXPECT_EQ(rig.ui.saw(kSimMessage), c.simMessage) << c.what << "\n" << rig.ui.transcript();
        EXPECT_EQ(device.received().find("ATI\r") != Bytes::npos, c.moduleAsked) << c.what;
        EXPECT_EQ(rig.session.mode(), mode::Idle) << c.what;
        EXPECT_FALSE(rig.port.Connected()) << c.what;
        // The APN is checked only when the chosen entry indexes a preset, since
        // `operatorPresets()` is indexed with it.
        if (c.entry < kOperatorPresetCount) {
            // Choosing the entry applied the operator's preset to the service page.
            EXPECT_EQ(rig.model().service.apn.value(), operatorPresets()[static_cast<std::size_t>(c.entry)].apn) << c.what;
        }
    }
}

// Names are matched first by exact spelling, then ignoring case, then by contained part, so
// "mts-rus" and "Tele2 RU" still find their presets; an empty name falls back to entry 4.
TEST(Identification, OperatorNamesAreMatchedBySpellingThenByCaseThenByPart) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"MTS", 0},      {"MTS RUS", 0},  {"mts rus", 0},      {"mts-rus", 0},  {"МТС", 0},
        {"Megafon", 1},  {"MegaFon", 1},  {"МегаФон", 1},      {"BEELINE", 2},  {"Beeline", 2},
        {"BeeLine", 2},  {"Билайн", 2},   {"Tele2", 3},        {"Tele2 RU", 3}, {"ТЕЛЕ2", 3},
        {"Vodafone", 4}, {"", 4},         {"\"Beeline\"", 2},
    };
    for (const auto& [utf8, entry] : cases) EXPECT_EQ(operatorPresetFor(toCp1251(utf8)), entry) << utf8;

    // `quotedText` returns the first quoted field. Empty quotes give an empty string, and a
    // missing closing quote or no quotes at all give nothing.
    EXPECT_EQ(quotedText("+QSPN: \"Beeline\",\"Beeline\""), "Beeline");
    EXPECT_EQ(quotedText("+QSPN: \"\",\"x\""), "");
    EXPECT_FALSE(quotedText("+QSPN: \"Beeline"));
    EXPECT_FALSE(quotedText("+QSPN: Beeline"));
}

// With four information lines, "OK" comes fifth, so the clock is asked at the fourth line. Its
// answer then leads to the operator query and ATI, each sent once.
TEST(Identification, ClockIsAskedOnceAtTheFourthLineAndItsAnswerLeadsToTheOperator) {
    LinkRig rig;
    DeviceIdentity id = releasedDec29();
    id.infoLines.push_back("Outputs 8, relay 1");  // the closing "OK" now comes fifth
    sim::VirtualController& device = rig.attach("COM3", id);
    rig.model().general.syncWithPc.set(true);
    ASSERT_TRUE(rig.connect());

    EXPECT_EQ(device.received(), "@INITAT+CCLK?\rAT+QSPN?\rATI\r");
    const GeneralSettings& g = rig.model().general;
    // The device clock's date and time are written into the general page, and PC sync is turned
    // off so that the device's values stay on screen.
    EXPECT_EQ(g.date.value(), "29.12.2015");
    EXPECT_EQ(g.time.value(), "10:22:33");
    EXPECT_FALSE(g.syncWithPc.value()) << "the device's clock stays shown";
    EXPECT_EQ(rig.identification().chosenOperator, 2);
    EXPECT_EQ(rig.session.info.ModuleModel, "M95");
    EXPECT_EQ(rig.session.info.FirmwareVersion, "5.6");
    // Five lines counted: four information lines plus the closing "OK".
    EXPECT_EQ(rig.identification().IdentLineCount, 5);
}

TEST(Identification, FirmwareVersionFollowsTheModuleAndTheReleaseDate) {
    struct Case {
        const char* model;
        const char* version;
    };
    // With the Dec 29 2015 date, M95 gives "5.6" and U10 gives "5.7". M33 has no table entry, so
    // the version stays empty while module info and date are still shown.
    for (const Case& c : {Case{"M95", "5.6"}, Case{"U10", "5.7"}, Case{"M33", ""}}) {
        LinkRig rig;
        GsmModule& module = *rig.attach("COM3", releasedDec29()).feature<GsmModule>();
        module.model = c.model;
        module.revision = std::string(c.model) + "AR01A12";
        ASSERT_TRUE(rig.connect()) << c.model;
        EXPECT_EQ(rig.identification().labels.FirmwareVersion, c.version) << c.model;
        EXPECT_EQ(rig.identification().labels.ModuleInfo, "Quectel" + std::string(c.model) + " (" + c.model + "AR01A12)");
        EXPECT_EQ(rig.identification().labels.FirmwareDate, "Dec 29 2015 - 12:00:00");
    }

    const FirmwareVersionTable table;
    // A date with or without its time part looks up the same entry; a model with no entry for that
    // date, or an empty model, gives nothing.
    EXPECT_EQ(table.lookup("M95", "Oct 26 2016"), "6.0");
    EXPECT_EQ(table.lookup("U10", "Sep 28 2016 - 09:00:00"), "5.9");
    EXPECT_FALSE(table.lookup("M95", "Sep 28 2016"));
    EXPECT_FALSE(table.lookup("", ""));
}

TEST(Identification, M95HidesWhatItCannotServeAndAnotherModuleBringsItBack) {
    LinkRig rig;
    GsmModule& module = *rig.attach("COM3").feature<GsmModule>();
    ASSERT_TRUE(rig.connect());
    SettingRegistry& r = rig.model().registry;
    // Settings are looked up by their registry names as they stand, including differences in case
    // between similar names; M95 hides the first list, and hides and disables the second.
    const std::vector<std::string> hidden = {"CB_MMS_All_telephon", "SE_SERIA_KARD", "Alarm_MMS_in1", "alarm_mms_in8",
                                             "Alarm_SDCart_in5", "Panel_SD_in2", "Panel_Sd_in8", "SD_CARD_BP0",
                                             "RG_Dozvon4", "Panel_Record_SD_Card"};
    const std::vector<std::string> disabled = {"RG_foto_size", "RG_Dozvon5", "E_APN", "E_MMSC", "E_Proxy"};
    for (const std::string& name : hidden) {
        ASSERT_NE(r.find(name), nullptr) << name;
        EXPECT_FALSE(r.find(name)->visible()) << name;
    }
    for (const std::string& name : disabled) {
        EXPECT_FALSE(r.find(name)->visible()) << name;
        EXPECT_FALSE(r.find(name)->enabled()) << name;
    }
    // Only some of the RG_Dozvon entries are hidden: RG_Dozvon2 stays visible on M95.
    EXPECT_TRUE(r.find("RG_Dozvon2")->visible());

    // Reconnecting with a U10 module restores every hidden setting on the same registry.
    module.model = "U10";
    module.revision = "U10BR03A01";
    ASSERT_TRUE(rig.connect());
    for (const std::string& name : hidden) EXPECT_TRUE(r.find(name)->visible()) << name;
    EXPECT_TRUE(r.find("RG_foto_size")->visible());
    EXPECT_TRUE(r.find("RG_foto_size")->enabled());
    // The preset still locks the operator's own connection fields.
    EXPECT_TRUE(r.find("E_APN")->visible());
    EXPECT_FALSE(r.find("E_APN")->enabled());
}

TEST(Identification, ModuleAnswerIsTakenOnlyOnceItsRevisionLineHasEnded) {
    // A module answer counts only once the revision line has ended with "\r\n". The model is the
    // leading part of the revision (M95AR01A12 gives M95). A "Revision" line without a value gives
    // empty fields, and a line that has not ended gives nothing yet.
    const std::vector<std::pair<Bytes, std::optional<ModuleRevision>>> cases = {
        {"ATI\r\r\nQuectel_M95\r\nRevision: M95AR01A12\r\n\r\nOK\r\n", ModuleRevision{"M95", "M95AR01A12"}},
        {"\r\nRevision: U10\r\n", ModuleRevision{"U10", "U10"}},
        {"\r\nRevision\r\n", ModuleRevision{"", ""}},
        {"\r\nRevision: M95AR01A12", std::nullopt},
        {"\r\nRevis", std::nullopt},
    };
    for (const auto& [gathered, expected] : cases) {
        const auto found = findModuleRevision(gathered);
        ASSERT_EQ(found.has_value(), expected.has_value()) << gathered;
        if (!found) continue;
        EXPECT_EQ(found->model, expected->model) << gathered;
        EXPECT_EQ(found->revision, expected->revision) << gathered;
    }

    LinkRig rig;
    GsmModule& module = *rig.attach("COM3").feature<GsmModule>();
    // The answer stops partway through the revision, so no module is found. Module info then falls
    // back to "1.1", the firmware version stays empty, and E_MMSC is not hidden because no M95
    // restrictions were applied.
    module.identificationOverride = "\r\nQuectel_M95\r\nRevision: M9";
    ASSERT_TRUE(rig.connect());
    EXPECT_TRUE(rig.ui.saw(kNoModule)) << rig.ui.transcript();
    EXPECT_EQ(rig.session.info.ModuleInfo, "1.1");
    EXPECT_EQ(rig.session.info.FirmwareVersion, "");
    EXPECT_TRUE(rig.model().registry.find("E_MMSC")->visible());
    EXPECT_EQ(rig.session.mode(), mode::Idle);
}

TEST(Identification, ControllerFallingSilentAfterTheBannerIsLetGoByTheReplyTimeout) {
    LinkRig rig;
    sim::VirtualController& device = rig.attach("COM3");
    // The port is opened and the banner and date packets are fed straight into the dispatcher, so
    // the session is in PostBanner with a device that will never answer again.
    rig.session.ComboBox1 = {"COM3"};
    rig.port.SetPort("COM3");
    rig.port.OpenPort();
    device.setFault(sim::Fault::SilentDevice);
    rig.session.mode() = mode::Banner;
    rig.session.dispatcher.ComDataPacket1Packet(toCp1251("*** КАРВЕЛО-1М-8х8 ***"));
    rig.session.dispatcher.ComDataPacket1Packet("Mar 14 2016 - 10:25:43");
    ASSERT_EQ(rig.session.mode(), mode::PostBanner);

    // Within 12 s of virtual time, the reply timeout closes the port and returns to Idle; the
    // connected port name is kept.
    ASSERT_TRUE(rig.settle(12'000));
    EXPECT_FALSE(rig.port.Connected());
    EXPECT_EQ(rig.session.mode(), mode::Idle);
    EXPECT_EQ(rig.session.ConnectedPortName, "COM3");
}

TEST(Identification, DeviceVersionButtonReadsTheInformationLinesAgain) {
    LinkRig rig;
    // Without a connection, the button only asks the user to check it and sends nothing.
    rig.identification().BitBtn9Click();
    ASSERT_EQ(rig.ui.questions.size(), 1u);
    EXPECT_EQ(rig.ui.questions[0], "Нет соединения с устройством. Проверьте подключение");

    sim::VirtualController& device = rig.attach("COM3");
    ASSERT_TRUE(rig.connect());
    // Clearing the firmware date shows that it is filled again by re-reading the information
    // lines: VersionBanner sends "@INIT" once more, and the raw lines also appear in the terminal
    // memo.
    rig.session.info.FirmwareDate.clear();
    rig.identification().BitBtn9Click();
    EXPECT_EQ(rig.session.mode(), mode::VersionBanner);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.identification().labels.FirmwareDate, "Mar 14 2016 - 10:25:43");
    EXPECT_FALSE(rig.foreignFormat.Memo_Terminal.empty());
    EXPECT_EQ(device.received(), "@INITAT+QSPN?\rATI\r@INIT");
    EXPECT_FALSE(rig.port.Connected());
}
