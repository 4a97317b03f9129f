/*
 * Tests the Configuration built on an EditorModel, through its three kinds of pass and through
 * reading an image back. runPass, in the Writing, FileEncoding or Reading mode, runs the section
 * encoders and lists the ByteLines they produce, each tagged with an id. A refusing encoder ends
 * the pass and puts the session back to Idle. applyRead decodes a 3072-byte image into the editor,
 * runs the page rules over the result and appends to Read_Loader.log. Questions are answered from
 * ScriptedUi's queued answers, and pauses are recorded rather than timed, so every test can check
 * exactly what the user would have seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "config/configuration.h"
#include "config/image_assembly.h"
#include "editor/wireless_page.h"
#include "files/config_file.h"
#include "support/model_snapshot.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

using namespace karvelon;
using karvelon::test::ScriptedUi;
using karvelon::test::TempFolder;

namespace {

// A configuration whose write pass goes through without a question: the PIN a write needs
// and every field the service page asks for.
void makeWritable(EditorModel& m) {
    // The PIN a write needs, then every field the service page checks, so a write pass asks
    // nothing.
    m.general.pin.set("1234");
    m.service.ussd.set("*100#");
    m.service.apn.set("internet");
    m.service.mmsc.set("http://mms");
    m.service.proxy.set("10.0.0.1:8080");
}

// Members are built in declaration order: config uses mode, ui, pauses and folder, all declared
// before it. m refers into config, so it comes after it.
struct Fixture {
    ExchangeMode mode = mode::Idle;
    ScriptedUi ui;
    std::vector<Millis> pauses;
    TempFolder folder;
    // config holds mode and changes it, which is how f.mode shows a pass's outcome. The pause
    // callback records each requested pause instead of timing it. The folder is where
    // Read_Loader.log goes.
    Configuration config{mode, ui, [this](Millis ms) { pauses.push_back(ms); }, folder.path()};
    EditorModel& m = config.model();

    // Whether the last pass produced any byte line with this id. This is used to tell whether an
    // encoder was reached.
    bool lists(int id) const {
        const auto& lines = config.lines().lines();
        return std::any_of(lines.begin(), lines.end(), [id](const ByteLine& l) { return l.id == id; });
    }
};

// Watches the rules run: the state of the editor each time INIT_INTERFACE reaches it.
class RulesSpy final : public PageRules {
public:
    // ConfigLoaded, the decoding flag and input 1's arm delay, taken at the moment the rules run.
    struct Seen {
        int configLoaded;
        bool decoding;
        int armDelay1;
    };
    // Owned by the test, so the records stay readable after the spy has been moved into the rules.
    std::vector<Seen>& seen;
    int resets = 0;
    explicit RulesSpy(std::vector<Seen>& s) : seen(s) {}
    // Counted, to check that a read resets the rules exactly once.
    void reset(EditorModel&) override { ++resets; }
    // Records the editor's state each time all the rules are applied.
    void applyAll(EditorModel& m, Ui&) override {
        seen.push_back({m.ConfigLoaded, m.decoding, m.wiredInput(1).armDelay.value()});
    }
    // Never handles a click, so clicks reach the other rules unchanged.
    bool clicked(EditorModel&, Ui&, Setting&) override { return false; }
};

}  // namespace

TEST(ConfigurationPass, ARefusingEncoderEndsAWriteOrFileSaveWithItsSectionMessage) {
    struct Case {
        const char* what;
        ExchangeMode passMode;
        std::function<void(EditorModel&)> setup;
        std::vector<Answer> answers;
        std::string sectionMessage;
        // Because the pass stops at the refusal, a line for this later id must not appear.
        int notReached;  // an id whose encoder comes after the refusing one
    };
    const Case cases[] = {
        {"daily report without an address", mode::Writing,
         [](EditorModel& m) { m.general.dailyReport.set(true); }, {}, "Ошибка конфигурации общих параметров.", 102},
        {"same in a file save", mode::FileEncoding,
         [](EditorModel& m) { m.general.dailyReport.set(true); }, {}, "Ошибка конфигурации общих параметров.", 102},
        {"input 3 without SMS text, write cancelled", mode::Writing,
         [](EditorModel& m) { m.wiredInput(3).activate.set(true); }, {Answer::Yes}, "Ошибка в конфигурации Входа 3", 402},
        {"input 5 with e-mail alarms and no address", mode::FileEncoding,
         [](EditorModel& m) {
             m.wiredInput(5).activate.set(true);
             m.wiredInput(5).smsText.set("Дверь");
             m.wiredInput(5).alarmEmail.set(true);
         },
         {}, "Ошибка в конфигурации Входа 5", 103},
        {"service fields missing, not continued", mode::Writing,
         [](EditorModel& m) { m.service.apn.set(""); }, {Answer::No}, "Ошибка конфигурации Служебной инф.", 1013},
        {"thermo sensor 2 without a name, write cancelled", mode::Writing,
         [](EditorModel& m) { m.thermoSensor(2).on.set(true); }, {Answer::Yes},
         "Ошибка конфигурации 2-го термодатчика.", 1101},
        {"thermo sensor 6 with a code that is not hexadecimal", mode::FileEncoding,
         [](EditorModel& m) {
             m.thermoSensor(6).on.set(true);
             m.thermoSensor(6).code.set("28FF4A1B0000001G");
         },
         {}, "Ошибка конфигурации 6-го термодатчика.", 1101},
        {"wireless input 4 without SMS text", mode::Writing,
         [](EditorModel& m) { m.wireless.record(4).active = true; }, {},
         "Ошибка конфигурации беспроводных датчиков (new).", 901},
        {"wireless input 4 with a code that is not hexadecimal, in a file save", mode::FileEncoding,
         [](EditorModel& m) {
             m.wireless.record(4).active = true;
             m.wireless.record(4).smsText = "Окно";
             m.wireless.record(4).codes[2].text = "12345678901Z";
         },
         {}, "Ошибка конфигурации беспроводных датчиков.", 985},
        {"TM key 15 with a code and no name", mode::Writing,
         [](EditorModel& m) { m.tmKeys.key(15).code.set("01A2B3C4D5E6F708"); }, {}, "Ошибка конфигурации ключей TM", 93},
        {"same in a file save", mode::FileEncoding,
         [](EditorModel& m) { m.tmKeys.key(15).code.set("01A2B3C4D5E6F708"); }, {}, "Ошибка конфигурации ключей TM", 93},
    };
    for (const auto& c : cases) {
        Fixture f;
        makeWritable(f.m);
        c.setup(f.m);
        // Each question takes the next queued answer. Yes to "Отменить запись?" (cancel the
        // write?) stops it, and No to "Продолжить?" (continue?) stops it.
        f.ui.answers.assign(c.answers.begin(), c.answers.end());
        // A refusal makes runPass return false, whatever the mode.
        EXPECT_FALSE(f.config.runPass(c.passMode)) << c.what;
        ASSERT_FALSE(f.ui.shown.empty()) << c.what;
        // The section message comes last, with wait 1.
        EXPECT_EQ(f.ui.shown.back().text, c.sectionMessage) << c.what << "\n" << f.ui.transcript();
        EXPECT_EQ(f.ui.shown.back().wait, 1) << c.what;
        // The encoder's own message comes first.
        EXPECT_GE(f.ui.shown.size(), 2u) << c.what;
        // A refused pass puts the session back to Idle.
        EXPECT_EQ(f.mode, mode::Idle) << c.what;
        EXPECT_FALSE(f.lists(c.notReached)) << c.what;
    }
}

TEST(ConfigurationPass, AcceptedPassesLeaveTheSessionInThePassMode) {
    for (ExchangeMode passMode : {mode::Writing, mode::FileEncoding, mode::Reading}) {
        Fixture f;
        makeWritable(f.m);
        // With makeWritable no encoder refuses, so the pass asks and shows nothing. The session
        // stays in the pass's mode, and the last encoder (1013) is reached.
        EXPECT_TRUE(f.config.runPass(passMode));
        EXPECT_EQ(f.mode, passMode);
        EXPECT_TRUE(f.ui.shown.empty()) << f.ui.transcript();
        EXPECT_TRUE(f.lists(1013)) << passMode;  // the last encoder was reached
    }
}

TEST(ConfigurationPass, TheReadPreparationListsEverySectionWhateverTheEncodersSay) {
    Fixture f;
    // In a write these settings would refuse; a read preparation must list all sections
    // regardless.
    f.m.general.dailyReport.set(true);               // general parameters would refuse
    f.m.wiredInput(2).activate.set(true);
    f.m.wiredInput(2).alarmEmail.set(true);           // so would input 2
    EXPECT_TRUE(f.config.runPass(mode::Reading));
    for (int id : {19, 20, 202, 207, 211, 281, 302, 103, 93, 97, 99, 98, 1013, 1014})
        EXPECT_TRUE(f.lists(id)) << id;
}

TEST(ConfigurationPass, TheReadPreparationChangesNothingInTheEditor) {
    Fixture f;
    makeWritable(f.m);
    f.m.wiredInput(1).activate.set(true);
    f.m.wiredInput(1).smsText.set("Окно");
    f.m.wiredInput(6).activate.set(false);
    f.m.general.phones[0].set("+79161234567");
    f.m.general.email.set("a@b.ru");
    f.m.service.minimalBalance.set("");
    f.m.outputControl.output.clear();
    // The rules are applied first, so the snapshot starts from a settled state and any difference
    // comes from the read preparation alone.
    f.config.rules().INIT_INTERFACE();
    const auto before = karvelon::test::snapshot(f.m);
    f.config.runPass(mode::Reading);
    // differences returns "" when the two snapshots match.
    EXPECT_EQ(karvelon::test::differences(before, karvelon::test::snapshot(f.m)), "");
}

TEST(ConfigurationRead, AnEmptyImageIsReportedAndLeavesTheDefaults) {
    Fixture reference;
    // A second fixture reset by INTERFACE_Null gives the defaults to compare against.
    reference.config.rules().INTERFACE_Null();
    const auto defaults = karvelon::test::snapshot(reference.m);
    Fixture f;
    f.m.wiredInput(4).activate.set(true);
    f.m.general.email.set("x@y.ru");
    // Set to 0x01 bytes, so a reset to 0xFF can be seen.
    f.config.setRemoteArea(Bytes(82, '\x01'));

    f.config.applyRead(blankImage());

    ASSERT_EQ(f.ui.shown.size(), 1u) << f.ui.transcript();
    // An empty image is reported once with wait 0, followed by a single 1000 ms pause. The editor
    // ends at the defaults, the remote area is erased, ConfigLoaded is 1, and the log is written.
    EXPECT_EQ(f.ui.shown[0].text, "Считана пустая конфигурация.");
    EXPECT_EQ(f.ui.shown[0].wait, 0);
    EXPECT_EQ(f.pauses, std::vector<Millis>{1000});
    EXPECT_EQ(karvelon::test::differences(defaults, karvelon::test::snapshot(f.m)), "");
    EXPECT_EQ(f.config.remoteArea(), Bytes(kRemoteAreaSize, '\xFF'));
    EXPECT_EQ(f.m.ConfigLoaded, 1);
    EXPECT_TRUE(std::filesystem::exists(f.folder / "Read_Loader.log"));
}

TEST(ConfigurationRead, TheRulesRunOverTheDecodedEditorWithConfigLoadedHeldAtZero) {
    Fixture source;
    makeWritable(source.m);
    source.m.wiredInput(1).activate.set(true);
    source.m.wiredInput(1).smsText.set("Дверь");
    source.m.wiredInput(1).armDelay.set(30);
    // The source's write pass produces a real image holding input 1's text and its arm delay of
    // 30.
    ASSERT_TRUE(source.config.runPass(mode::Writing)) << source.ui.transcript();
    const auto image = source.config.AssembleWriteImage();

    Fixture f;
    std::vector<RulesSpy::Seen> seen;
    auto spy = std::make_unique<RulesSpy>(seen);
    RulesSpy* watch = spy.get();
    // The spy joins the rules, so it sees every applyAll during the read.
    f.config.rules().add(std::move(spy));
    f.config.applyRead(image);

    EXPECT_EQ(watch->resets, 1);
    // The first record comes from the reset, with the default arm delay 0. The second comes from
    // the decoded editor: arm delay 30, ConfigLoaded still 0 and decoding on. Both flags are
    // restored afterwards.
    ASSERT_EQ(seen.size(), 2u);  // the one inside INTERFACE_Null, then INIT_INTERFACE
    EXPECT_EQ(seen[0].armDelay1, 0);
    EXPECT_EQ(seen[1].configLoaded, 0);
    EXPECT_TRUE(seen[1].decoding);
    EXPECT_EQ(seen[1].armDelay1, 30);
    EXPECT_EQ(f.m.ConfigLoaded, 1);
    EXPECT_FALSE(f.m.decoding);
    EXPECT_EQ(f.m.wiredInput(1).smsText.value(), "Дверь");
}

TEST(ConfigurationRead, TheRemoteAreaReadIsWhatTheNextWriteSends) {
    Fixture source;
    makeWritable(source.m);
    ASSERT_TRUE(source.config.runPass(mode::Writing)) << source.ui.transcript();
    // A write after start-up with no read in between leaves the registered remotes erased.
    auto image = source.config.AssembleWriteImage();
    EXPECT_EQ(remoteAreaOf(image), Bytes(kRemoteAreaSize, '\xFF'));

    // Bytes 0x30, 0x31, ... are written from offset 0x90, where remoteAreaOf takes the remote area
    // from, so the area is recognisable.
    for (std::size_t i = 0; i < kRemoteAreaSize; ++i) image[0x90 + i] = static_cast<std::uint8_t>(0x30 + i);
    Fixture f;
    f.config.applyRead(image);
    EXPECT_EQ(f.config.remoteArea(), remoteAreaOf(image));
    // After the read, a write pass must send that same area back; the whole image comes out
    // unchanged.
    ASSERT_TRUE(f.config.runPass(mode::Writing)) << f.ui.transcript();
    EXPECT_EQ(f.config.AssembleWriteImage(), image);
}

TEST(ConfigurationRead, TheImageIsAppendedToTheReadImageLog) {
    Fixture f;
    auto image = blankImage();
    // One byte changed, so the image differs from blankImage().
    image[0] = '+';
    f.config.applyRead(image);
    f.config.applyRead(image);
    const auto logged = std::filesystem::file_size(f.folder / "Read_Loader.log");
    // Two reads of a 3072-byte image must together log more than 3 bytes per image byte: 2 × 3072
    // × 3 = 18432.
    EXPECT_GT(logged, 2u * 3072u * 3u);
}

namespace {

// The ids of a pass's byte lines, each run of a multi-byte field once.
std::vector<int> idsInOrder(const ByteLineList& lines) {
    // Consecutive lines with one id count once. For example, ids 19, 19, 106, 19 give 19, 106, 19.
    std::vector<int> ids;
    for (const ByteLine& l : lines.lines())
        if (ids.empty() || ids.back() != l.id) ids.push_back(l.id);
    return ids;
}

std::size_t positionOf(const std::vector<int>& ids, int id) {
    // A missing id fails the test and yields ids.size(), a position after every listed id.
    const auto it = std::find(ids.begin(), ids.end(), id);
    EXPECT_NE(it, ids.end()) << "id " << id << " not listed";
    return static_cast<std::size_t>(it - ids.begin());
}

// Every section in use, so that every encoder emits.
void useEverySection(EditorModel& m) {
    // Adds a thermo sensor, a wireless input and a TM key on top of makeWritable, so their
    // encoders also produce lines.
    makeWritable(m);
    m.thermoSensor(1).on.set(true);
    m.thermoSensor(1).name.set("Котел");
    WirelessInputRecord& r = m.wireless.record(1);
    r.active = true;
    r.smsText = "Окно";
    m.tmKeys.key(1).name.set("Хозяин");
}

}  // namespace

TEST(ConfigurationPass, SectionsGoInTheDevicesOrderAndTheFileSaveTurnsTheWirelessPairRound) {
    // general, wired inputs, their 24-hour byte, thermo flags and sensors, the wireless
    // inputs and their in-use bytes, TM keys, service, output control
    const std::vector<int> deviceOrder = {19, 106, 806, 103, 37, 40, 70, 1101, 2601, 901, 91, 985, 999, 93, 1013};
    // The same as the device's order, except that the wireless pair (901, 91) comes before the
    // thermo pair (1101, 2601).
    const std::vector<int> fileOrder = {19, 106, 806, 103, 37, 40, 70, 901, 91, 1101, 2601, 985, 999, 93, 1013};
    struct Case {
        ExchangeMode passMode;
        const std::vector<int>& order;
    };
    for (const Case& c : {Case{mode::Writing, deviceOrder}, Case{mode::Reading, deviceOrder},
                          Case{mode::FileEncoding, fileOrder}}) {
        Fixture f;
        useEverySection(f.m);
        // Sensors 2 to 6, wireless input 16, TM key 15 and all eight wired inputs are filled in
        // too, so the last entries of each section are emitted.
        for (int k = 2; k <= 6; ++k) {
            f.m.thermoSensor(k).on.set(true);
            f.m.thermoSensor(k).name.set("Т" + std::to_string(k));
        }
        f.m.wireless.record(16).active = true;
        f.m.wireless.record(16).smsText = "Ворота";
        f.m.tmKeys.key(15).name.set("Гость");
        for (int n = 1; n <= 8; ++n) {
            f.m.wiredInput(n).activate.set(true);
            f.m.wiredInput(n).smsText.set("Вход");
        }
        f.m.wiredInput(2).control24.set(true);  // so that a write has a 24-hour byte to send
        ASSERT_TRUE(f.config.runPass(c.passMode)) << c.passMode << "\n" << f.ui.transcript();
        const std::vector<int> ids = idsInOrder(f.config.lines());
        // Each id in the expected order must appear before the next one.
        for (std::size_t i = 1; i < c.order.size(); ++i)
            EXPECT_LT(positionOf(ids, c.order[i - 1]), positionOf(ids, c.order[i]))
                << "mode " << c.passMode << ": " << c.order[i - 1] << " before " << c.order[i];
    }
}

TEST(ConfigurationPass, TheReadPreparationListsThermoWirelessAndTmKeysWhateverTheyHold) {
    Fixture f;
    // A one-byte code, which a write would refuse.
    f.m.tmKeys.key(15).code.set("01");  // a write would refuse it
    f.m.wireless.record(2).active = true;  // no SMS text
    EXPECT_TRUE(f.config.runPass(mode::Reading));
    for (int id : {31, 36, 37, 39, 40, 75, 1101, 1124, 2601, 2624, 901, 91, 966, 980, 985, 999, 982, 1012})
        EXPECT_TRUE(f.lists(id)) << id;
}

TEST(ConfigurationPass, AFileSaveTakesWhatIsOnPageFiveAsItStands) {
    Fixture f;
    makeWritable(f.m);
    // Shows wireless input 2 on page 5. The values below are set on the page only, with the click
    // rule run in between.
    ASSERT_TRUE(bp_interface(f.m, f.ui, 1, 2));
    f.m.wireless.page.active.set(true);
    f.config.rules().clicked("BP0_input");
    f.m.wireless.page.smsText.set("Окно");
    TempFolder out;
    // The file save takes the page as it stands: input 2's text (1201) is listed, and the in-use
    // byte has the single line checked below.
    ASSERT_TRUE(saveConfigurationFile(f.config, out / "page5.cfg")) << f.ui.transcript();
    EXPECT_TRUE(f.lists(1201));  // input 2's text
    const auto activeLines = [&] {
        std::vector<std::string> found;
        for (const ByteLine& l : f.config.lines().lines())
            if (l.id == 901) found.push_back(l.writeLine);
        return found;
    }();
    EXPECT_EQ(activeLines, std::vector<std::string>{"@WRBF 0X1086 0XFD"});
    // Saving does not move page 5 off input 2.
    EXPECT_EQ(f.m.wireless.CurrentWirelessInput, 2);  // still on screen
}

// The output boxes and lists of every page share one check, quiet until a configuration is
// in the editor.
TEST(ConfigurationRules, EveryPageAsksTheOneOutputUseCheck) {
    // Each case sets up two users of one output and then clicks a control, so the shared check
    // must name every user.
    struct Case {
        const char* what;
        std::function<void(Fixture&)> act;
        std::string warning;
        bool showsAWirelessInput = false;  // which itself makes the check speak
    };
    const Case cases[] = {
        {"output 2 ticked on input 3 while input 5 uses it",
         [](Fixture& f) {
             f.m.wiredInput(5).activate.set(true);
             // outputs is zero-based, so outputs[1] is output 2, the one OutPut2_in3 refers to.
             f.m.wiredInput(5).outputs[1].use.set(true);
             f.m.wiredInput(3).activate.set(true);
             f.m.wiredInput(3).outputs[1].use.set(true);
             f.config.rules().clicked("OutPut2_in3");
         },
         "выход уже используется: Вход3,Вход5,"},
        {"zone 3 set to output 5 while input 1 uses it",
         [](Fixture& f) {
             f.m.wiredInput(1).activate.set(true);
             f.m.wiredInput(1).outputs[4].use.set(true);
             f.m.wireless.zone(3).power.set(true);
             f.m.wireless.zone(3).output.set(5);
             f.config.rules().clicked("BD_acrive_3");
         },
         "выход уже используется: Вход1,БП (зона3)"},
        {"sensor 1 set to the relay while zone 7 uses it",
         [](Fixture& f) {
             f.m.wireless.zone(7).power.set(true);
             f.m.wireless.zone(7).output.set(8);
             f.m.thermoSensor(1).on.set(true);
             f.m.thermoSensor(1).output.set(7);
             f.config.rules().clicked("termo_OUT_control_1");
         },
         "выход уже используется: ТД1,БП (зона7)"},
        {"output 1 ticked on wireless input 2 while input 1 and stored input 12 use it",
         [](Fixture& f) {
             f.m.wiredInput(1).activate.set(true);
             f.m.wiredInput(1).outputs[0].use.set(true);
             f.m.wireless.record(12).active = true;
             f.m.wireless.record(12).outputs[0].on = true;
             // Showing a wireless input on page 5 makes the check speak even before a
             // configuration is loaded, so this case expects the warning in the quiet run too.
             bp_interface(f.m, f.ui, 1, 2);
             f.m.wireless.page.active.set(true);
             f.m.wireless.page.outputs[0].on.set(true);
             f.config.rules().clicked("Output1_BP0");
         },
         "выход уже используется: Вход1,БП_вх2,БП_вх12,", true},
    };
    for (const Case& c : cases) {
        Fixture quiet;
        c.act(quiet);
        // With ConfigLoaded at 0 the check stays silent, unless a wireless input is shown.
        EXPECT_EQ(quiet.ui.saw(c.warning), c.showsAWirelessInput) << c.what << ": no configuration loaded before";

        Fixture f;
        // With a configuration marked as loaded, the warning must be the last thing shown.
        f.m.ConfigLoaded = 1;
        c.act(f);
        ASSERT_FALSE(f.ui.shown.empty()) << c.what;
        EXPECT_EQ(f.ui.shown.back().text, c.warning) << c.what;
    }
}

TEST(ConfigurationRules, ARefusedFileLoadLeavesConfigLoadedAsItWas) {
    Fixture f;
    EXPECT_EQ(f.m.ConfigLoaded, 0);  // nothing read, loaded or shown yet
    // A line without ';' is refused, and ConfigLoaded stays 0.
    EXPECT_FALSE(loadConfigurationText(f.config, "-102 no semicolon\r\n"));
    EXPECT_EQ(f.m.ConfigLoaded, 0);
    // An empty text is accepted and counts as a load, so ConfigLoaded becomes 1.
    EXPECT_TRUE(loadConfigurationText(f.config, ""));
    EXPECT_EQ(f.m.ConfigLoaded, 1);
}

// A read of wireless inputs in use leaves page 3 and the TM keys page following them: the
// wireless rules run first, the zone rows after them, and the photo size rule of the general
// page last has its say on page 5.
TEST(ConfigurationRead, TheRulesRunInThePagesOrder) {
    Fixture source;
    makeWritable(source.m);
    // Wireless inputs 3 and 14 are used, which are zones 2 and 13 (zero-based) and night-mode
    // boxes 3 and 14.
    for (int n : {3, 14}) {
        source.m.wireless.record(n).active = true;
        source.m.wireless.record(n).smsText = "Вход " + std::to_string(n);
    }
    // Photo size 3 must come back as HighPhotoResolution 1 with the video box on page 5 disabled.
    // That is the general page's rule, applied last.
    source.m.general.photoSize.set(3);
    ASSERT_TRUE(source.config.runPass(mode::Writing)) << source.ui.transcript();

    Fixture f;
    f.config.applyRead(source.config.AssembleWriteImage());
    for (int k = 0; k < 16; ++k) {
        const bool inUse = k == 2 || k == 13;
        EXPECT_EQ(f.m.wireless.zone(k).power.value(), inUse) << "zone " << k;
        EXPECT_EQ(f.m.wireless.zone(k).row.highlighted(), inUse) << "zone " << k;
        EXPECT_EQ(f.m.tmKeys.wirelessZone(k + 1).enabled(), inUse) << "night-mode box " << k + 1;
    }
    // After a read, no wireless input is shown on page 5 and nothing is shown to the user.
    EXPECT_EQ(f.m.wireless.CurrentWirelessInput, 0);
    EXPECT_EQ(f.m.HighPhotoResolution, 1);
    EXPECT_FALSE(f.m.wireless.page.video.enabled());
    EXPECT_TRUE(f.ui.shown.empty()) << f.ui.transcript();
}

TEST(ConfigurationRules, DefaultsFromTheMenuOnlyWhenTheQuestionIsAnsweredYes) {
    Fixture reference;
    reference.config.rules().INTERFACE_Null();
    const auto defaults = karvelon::test::snapshot(reference.m);

    Fixture f;
    useEverySection(f.m);
    // The edited state is settled by INIT_INTERFACE before it is snapshotted.
    f.config.rules().INIT_INTERFACE();
    const auto edited = karvelon::test::snapshot(f.m);

    // No keeps every edit and returns false, after exactly one question.
    f.ui.answers = {Answer::No};
    EXPECT_FALSE(f.config.rules().resetToDefaultsIfConfirmed());
    ASSERT_EQ(f.ui.questions, std::vector<std::string>{"\"Сбросить\" введенные значения?"});
    EXPECT_EQ(karvelon::test::differences(edited, karvelon::test::snapshot(f.m)), "");

    // Yes returns true and leaves the editor equal to the defaults.
    f.ui.answers = {Answer::Yes};
    EXPECT_TRUE(f.config.rules().resetToDefaultsIfConfirmed());
    EXPECT_EQ(karvelon::test::differences(defaults, karvelon::test::snapshot(f.m)), "");
}
