#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "config/configuration.h"
#include "config/image_assembly.h"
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
    m.general.pin.set("1234");
    m.service.ussd.set("*100#");
    m.service.apn.set("internet");
    m.service.mmsc.set("http://mms");
    m.service.proxy.set("10.0.0.1:8080");
}

struct Fixture {
    ExchangeMode mode = mode::Idle;
    ScriptedUi ui;
    std::vector<Millis> pauses;
    TempFolder folder;
    Configuration config{mode, ui, [this](Millis ms) { pauses.push_back(ms); }, folder.path()};
    EditorModel& m = config.model();

    bool lists(int id) const {
        const auto& lines = config.lines().lines();
        return std::any_of(lines.begin(), lines.end(), [id](const ByteLine& l) { return l.id == id; });
    }
};

// Watches the rules run: the state of the editor each time INIT_INTERFACE reaches it.
class RulesSpy final : public PageRules {
public:
    struct Seen {
        int configLoaded;
        bool decoding;
        int armDelay1;
    };
    std::vector<Seen>& seen;
    int resets = 0;
    explicit RulesSpy(std::vector<Seen>& s) : seen(s) {}
    void reset(EditorModel&) override { ++resets; }
    void applyAll(EditorModel& m, Ui&) override {
        seen.push_back({m.ConfigLoaded, m.decoding, m.wiredInput(1).armDelay.value()});
    }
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
    };
    for (const auto& c : cases) {
        Fixture f;
        makeWritable(f.m);
        c.setup(f.m);
        f.ui.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_FALSE(f.config.runPass(c.passMode)) << c.what;
        ASSERT_FALSE(f.ui.shown.empty()) << c.what;
        EXPECT_EQ(f.ui.shown.back().text, c.sectionMessage) << c.what << "\n" << f.ui.transcript();
        EXPECT_EQ(f.ui.shown.back().wait, 1) << c.what;
        // The encoder's own message comes first.
        EXPECT_GE(f.ui.shown.size(), 2u) << c.what;
        EXPECT_EQ(f.mode, mode::Idle) << c.what;
        EXPECT_FALSE(f.lists(c.notReached)) << c.what;
    }
}

TEST(ConfigurationPass, AcceptedPassesLeaveTheSessionInThePassMode) {
    for (ExchangeMode passMode : {mode::Writing, mode::FileEncoding, mode::Reading}) {
        Fixture f;
        makeWritable(f.m);
        EXPECT_TRUE(f.config.runPass(passMode));
        EXPECT_EQ(f.mode, passMode);
        EXPECT_TRUE(f.ui.shown.empty()) << f.ui.transcript();
        EXPECT_TRUE(f.lists(1013)) << passMode;  // the last encoder was reached
    }
}

TEST(ConfigurationPass, TheReadPreparationListsEverySectionWhateverTheEncodersSay) {
    Fixture f;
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
    f.config.rules().INIT_INTERFACE();
    const auto before = karvelon::test::snapshot(f.m);
    f.config.runPass(mode::Reading);
    EXPECT_EQ(karvelon::test::differences(before, karvelon::test::snapshot(f.m)), "");
}

TEST(ConfigurationRead, AnEmptyImageIsReportedAndLeavesTheDefaults) {
    Fixture reference;
    reference.config.rules().INTERFACE_Null();
    const auto defaults = karvelon::test::snapshot(reference.m);
    Fixture f;
    f.m.wiredInput(4).activate.set(true);
    f.m.general.email.set("x@y.ru");
    f.config.setRemoteArea(Bytes(82, '\x01'));

    f.config.applyRead(blankImage());

    ASSERT_EQ(f.ui.shown.size(), 1u) << f.ui.transcript();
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
    ASSERT_TRUE(source.config.runPass(mode::Writing)) << source.ui.transcript();
    const auto image = source.config.AssembleWriteImage();

    Fixture f;
    std::vector<RulesSpy::Seen> seen;
    auto spy = std::make_unique<RulesSpy>(seen);
    RulesSpy* watch = spy.get();
    f.config.rules().add(std::move(spy));
    f.config.applyRead(image);

    EXPECT_EQ(watch->resets, 1);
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

    for (std::size_t i = 0; i < kRemoteAreaSize; ++i) image[0x90 + i] = static_cast<std::uint8_t>(0x30 + i);
    Fixture f;
    f.config.applyRead(image);
    EXPECT_EQ(f.config.remoteArea(), remoteAreaOf(image));
    ASSERT_TRUE(f.config.runPass(mode::Writing)) << f.ui.transcript();
    EXPECT_EQ(f.config.AssembleWriteImage(), image);
}

TEST(ConfigurationRead, TheImageIsAppendedToTheReadImageLog) {
    Fixture f;
    auto image = blankImage();
    image[0] = '+';
    f.config.applyRead(image);
    f.config.applyRead(image);
    const auto logged = std::filesystem::file_size(f.folder / "Read_Loader.log");
    EXPECT_GT(logged, 2u * 3072u * 3u);
}
