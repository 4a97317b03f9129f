// The wired input, general, service, firmware, picture and manual output pages, built by the
// page factory and bound to a configuration's model as the window binds them; driven with
// mouse and key events.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "binding/setting_binder.h"
#include "config/configuration.h"
#include "exchanges/module_hiding.h"
#include "files/config_file.h"
#include "pages/page_factory.h"
#include "pages/page_layout.h"
#include "support/golden_configuration.h"
#include "support/scripted_ui.h"
#include "widget_terms.h"

namespace karvelon {
namespace {

using namespace widget_terms;

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Every page of the editor, bound as the window binds them.
class EditorPages : public ::testing::Test {
protected:
    EditorPages() : config(mode, ui, [](Millis) {}, std::nullopt), binder(config.model(), config.rules()) {
        for (int i = 0; i < kPageCount; ++i) {
            pages.emplace_back(buildPage(i, config.model()));
            pages.back()->resize(1000, 700);
            pages.back()->show();
            binder.bind(pages.back().get());
        }
    }

    EditorModel& model() { return config.model(); }

    std::vector<QWidget*> all(const std::string& name) const {
        std::vector<QWidget*> out;
        for (const auto& p : pages)
            for (QWidget* w : p->findChildren<QWidget*>(q(name))) out.push_back(w);
        return out;
    }
    QWidget* w(const std::string& name) const {
        auto found = all(name);
        return found.size() == 1 ? found.front() : nullptr;
    }
    template <class W>
    W* as(const std::string& name) const {
        return qobject_cast<W*>(w(name));
    }
    // Shown as part of its page (the page itself is not on screen in a test).
    bool visibleOnPage(const std::string& name, int page) const {
        QWidget* x = w(name);
        return x && x->isVisibleTo(pages[static_cast<std::size_t>(page)].get());
    }

    test::ScriptedUi ui;
    ExchangeMode mode = mode::Idle;
    Configuration config;
    SettingBinder binder;
    std::vector<std::unique_ptr<QWidget>> pages;
};

// The settings of wired inputs 1..8, the general parameters, the service information and the
// remotes' output control: the registry holds them in the model's order, from the first
// wired input's panel to the output control's trigger box.
std::vector<std::string> ownSettingNames(EditorModel& m) {
    const auto& all = m.registry.all();
    const auto first = std::find(all.begin(), all.end(), &m.wired[0].panel);
    const auto last = std::find(all.begin(), all.end(), &m.outputControl.trigger);
    std::vector<std::string> names;
    if (first == all.end() || last == all.end()) return names;
    for (auto it = first; it <= last; ++it) names.push_back((*it)->name());
    return names;
}

TEST_F(EditorPages, everySettingHasExactlyOneWidgetAcrossAllPages) {
    const std::vector<std::string> own = ownSettingNames(model());
    // The wired inputs alone have dozens of settings each.
    ASSERT_GT(own.size(), 8u * 40u);
    for (const std::string& name : own) EXPECT_EQ(all(name).size(), 1u) << name;
    // No page shows another page's setting a second time.
    for (const Setting* s : model().registry.all()) EXPECT_LE(all(s->name()).size(), 1u) << s->name();
    // Each bound widget is the one the binder knows.
    for (const std::string& name : own) EXPECT_EQ(binder.widgetsFor(name).size(), 1u) << name;
}

TEST_F(EditorPages, wiredInputPagesDifferOnlyWhereTheInputsDo) {
    for (int n = 1; n <= 8; ++n) {
        const int page = n == 1 ? 0 : n + 5;
        const auto& in = model().wiredInput(n);
        EXPECT_NE(pages[static_cast<std::size_t>(page)]->findChild<QWidget*>(q(in.activate.name())), nullptr) << n;
        auto* type = as<QComboBox>(in.type.name());
        ASSERT_NE(type, nullptr) << n;
        EXPECT_EQ(type->itemText(3).toStdString(), in.type.items()[3]) << n;
        // Inputs 7 and 8: the re-query box shown, the analogue group hidden.
        EXPECT_EQ(visibleOnPage(in.smokeRequery.name(), page), in.smokeCapable()) << n;
        EXPECT_FALSE(visibleOnPage(in.analogGroup.name(), page)) << n;
    }
}

// Exchange buttons and the labels the window fills carry the names the window looks for.
TEST_F(EditorPages, windowFindsItsButtonsAndLabelsByName) {
    for (const char* name : {"BitBtn6", "BitBtn7", "BitBtn9", "Button_YrSignal"})
        EXPECT_NE(as<QPushButton>(name), nullptr) << name;
    for (const char* name : {"Label_Param_Pribor", "Label_Param_Modify", "Label_Param_Apparat", "Label_Param_Program", "Label_Signal"})
        EXPECT_NE(as<QLabel>(name), nullptr) << name;
    EXPECT_NE(as<QLineEdit>("Edit2"), nullptr);
    EXPECT_NE(as<QProgressBar>("Gauge_Signal"), nullptr);
    EXPECT_EQ(as<QPushButton>("BitBtn6")->text(), QStringLiteral("Сменить прошивку в приборе"));
}

// A person's edit reaches the model, by mouse or keyboard, on every page.
TEST_F(EditorPages, userEditsReachTheModel) {
    auto& g = model().general;
    auto& in3 = model().wiredInput(3);

    clickOn(as<QAbstractButton>("CB_input3"));
    EXPECT_TRUE(in3.activate.value());

    typeText(as<QLineEdit>("Text_SMS_IN3"), QStringLiteral("Окно"));
    EXPECT_EQ(in3.smsText.value(), "Окно");

    auto* type = as<QComboBox>("Type_input_IN3");
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(in3.type.index(), 1);

    auto* delay = as<QSpinBox>("Delay_IN3");
    delay->selectAll();
    typeText(delay, QStringLiteral("42"));
    EXPECT_EQ(in3.armDelay.value(), 42);

    auto* phone = as<QLineEdit>("ME_tel2");
    phone->clear();
    typeText(phone, QStringLiteral("+79991234567"));
    EXPECT_EQ(g.phones[1].value(), "+79991234567");

    // A radio button of the model's own group: the others of the group go off, on screen too.
    clickOn(as<QAbstractButton>("RB_Ohrana_Low"));
    EXPECT_TRUE(g.armingLow.value());
    EXPECT_FALSE(g.armingInpuls.value());
    EXPECT_FALSE(as<QAbstractButton>("RB_Ohrana_Inpuls")->isChecked());
    // Clicking the chosen one again keeps it chosen.
    clickOn(as<QAbstractButton>("RB_Ohrana_Low"));
    EXPECT_TRUE(g.armingLow.value());
    EXPECT_TRUE(as<QAbstractButton>("RB_Ohrana_Low")->isChecked());

    auto* controlSms = as<pages::ChoiceRadioGroup>("RG_Control_SMS");
    clickOn(controlSms->buttons()->button(0));
    EXPECT_EQ(g.controlSms.index(), 0);
    clickOn(controlSms->buttons()->button(0));
    EXPECT_EQ(controlSms->index(), 0);

    typeText(as<QLineEdit>("E_APN"), QStringLiteral("internet"));
    EXPECT_EQ(model().service.apn.value(), "internet");
}

// A loaded configuration file reaches the widgets of every one of these pages.
TEST_F(EditorPages, loadedFileReachesTheWidgets) {
    ASSERT_TRUE(loadConfigurationFile(config, std::filesystem::path(KARVELON_TEST_DATA) / "golden.cfg")) << ui.transcript();

    EditorModel golden, defaults;
    test::fillGoldenConfiguration(golden);
    const char* sample[] = {"CB_input2",      "Type_input_IN3",      "Text_SMS_IN2",   "Delay_IN4",
                            "Delay_OUT6",     "Output1_time_in2",    "OutPut_rele_in8", "Output_Sirena_in1_momento",
                            "SD_VIDEO_in4",   "SD_Videokadr_in2",    "CB_requery_in8",
                            "ME_tel1",        "eMail_MMS",           "ME_Email_MMS_TIME_REPORT", "RB_Ohrana_Hint",
                            "snatie_MMS",     "SE_Videokadr",        "RG_foto_size",   "Status_Ohrana",
                            "SE_SERIA_KARD",  "RG_Control_SMS",      "E_APN",          "Edit_KeyWord",
                            "signal_balans",  "Auto_Balans"};
    for (const char* name : sample) {
        const Setting* expected = golden.registry.find(name);
        const Setting* fresh = defaults.registry.find(name);
        ASSERT_NE(expected, nullptr) << name;
        EXPECT_NE(settingText(*expected), settingText(*fresh)) << name << " is at its default in the golden configuration";
        ASSERT_NE(w(name), nullptr) << name;
        EXPECT_EQ(widgetText(w(name)), settingText(*expected)) << name;
    }
    // The rules ran after the load: the label beside input 2's 600 seconds of video.
    EXPECT_EQ(widgetText(w("Label_Videokadr_in2")), "10м 0с");
}

// Values set in the model (as a read does) are shown; the refresh is not taken for a click,
// so no rule runs from it.
TEST_F(EditorPages, modelChangesAreShownWithoutRunningRules) {
    auto& in1 = model().wiredInput(1);
    in1.activate.set(true);
    config.rules().clicked(in1.activate.name());
    in1.armDelay.set(30);
    in1.control24.set(true);  // its rule would zero and disable the delays
    EXPECT_TRUE(as<QAbstractButton>("Control24_in1")->isChecked());
    EXPECT_EQ(as<QSpinBox>("Delay_IN1")->value(), 30);
    EXPECT_TRUE(as<QSpinBox>("Delay_IN1")->isEnabled());

    // A text from a file longer than a person may type is shown whole.
    const std::string longText = "Текст длиннее девятнадцати букв";
    in1.smsText.set(longText);
    EXPECT_EQ(as<QLineEdit>("Text_SMS_IN1")->text().toStdString(), longText);

    model().service.operatorPreset.set(2);
    EXPECT_EQ(as<pages::ChoiceRadioGroup>("RadioGroup1")->index(), 2);
    model().service.operatorPreset.clear();
    EXPECT_EQ(as<pages::ChoiceRadioGroup>("RadioGroup1")->index(), -1);
    model().general.armingInpuls.set(false);  // a read may leave none of the three chosen
    EXPECT_FALSE(as<QAbstractButton>("RB_Ohrana_Inpuls")->isChecked());
}

// A click on a deciding control runs its rule, and the rule's effect shows in the widgets.
TEST_F(EditorPages, clicksRunTheRulesOfTheirControls) {
    auto& in2 = model().wiredInput(2);
    clickOn(as<QAbstractButton>("CB_input2"));
    EXPECT_TRUE(as<QWidget>("Panel_input2")->isEnabled());
    EXPECT_TRUE(as<QWidget>("Panel_input2")->property("highlighted").toBool());
    EXPECT_EQ(as<QWidget>("Panel_input2")->palette().color(QPalette::Window), SettingBinder::highlightColour());

    as<QSpinBox>("Delay_OUT2")->setValue(20);
    clickOn(as<QAbstractButton>("Control24_in2"));
    EXPECT_FALSE(as<QSpinBox>("Delay_OUT2")->isEnabled());
    EXPECT_EQ(as<QSpinBox>("Delay_OUT2")->value(), 0);
    EXPECT_EQ(in2.disarmDelay.value(), 0);

    // The analogue type shows its group; another type hides it again.
    auto* type = as<QComboBox>("Type_input_IN2");
    type->setFocus();
    for (int k = 0; k < 3; ++k) QTest::keyClick(type, Qt::Key_Down);
    ASSERT_EQ(in2.type.index(), 3);
    EXPECT_TRUE(visibleOnPage("GroupBox_Analog_in2", 7));
    QTest::keyClick(type, Qt::Key_Up);
    EXPECT_FALSE(visibleOnPage("GroupBox_Analog_in2", 7));

    // An output box enables its time; "вкл. всегда" disables it again.
    clickOn(as<QAbstractButton>("OutPut3_in2"));
    EXPECT_TRUE(as<QSpinBox>("Output3_time_in2")->isEnabled());
    clickOn(as<QAbstractButton>("Output3_in2_power_all"));
    EXPECT_FALSE(as<QSpinBox>("Output3_time_in2")->isEnabled());

    clickOn(as<QAbstractButton>("Alarm_SDCart_in2"));
    EXPECT_TRUE(as<QWidget>("Panel_SD_in2")->property("highlighted").toBool());

    // Unticking "Активировать" greys the panel and clears what the input had; no green is
    // left on the panel or on the SD card panel inside it.
    clickOn(as<QAbstractButton>("CB_input2"));
    EXPECT_FALSE(as<QWidget>("Panel_input2")->isEnabled());
    EXPECT_FALSE(as<QWidget>("Panel_input2")->property("highlighted").toBool());
    EXPECT_NE(as<QWidget>("Panel_input2")->palette().color(QPalette::Window), SettingBinder::highlightColour());
    EXPECT_NE(as<QWidget>("Panel_SD_in2")->palette().color(QPalette::Window), SettingBinder::highlightColour());
    EXPECT_FALSE(as<QAbstractButton>("OutPut3_in2")->isChecked());

    // General page: "Отобразить" shows the PIN in clear; "Серийная съемка" enables its count.
    EXPECT_EQ(as<QLineEdit>("ME_Pin")->echoMode(), QLineEdit::Password);
    clickOn(as<QAbstractButton>("CB_Visible_PASS_PIN"));
    EXPECT_EQ(as<QLineEdit>("ME_Pin")->echoMode(), QLineEdit::Normal);
    clickOn(as<QAbstractButton>("CB_param_dop"));
    EXPECT_TRUE(as<QSpinBox>("SE_SERIA_KARD")->isEnabled());
    clickOn(as<QAbstractButton>("CB_param_dop"));
    EXPECT_FALSE(as<QSpinBox>("SE_SERIA_KARD")->isEnabled());

    // Service page: a preset operator fills the fields and locks the connection fields.
    clickOn(as<pages::ChoiceRadioGroup>("RadioGroup1")->buttons()->button(0));
    EXPECT_EQ(as<QLineEdit>("Edit_USSD")->text(), QStringLiteral("*100#"));
    EXPECT_FALSE(as<QLineEdit>("E_APN")->isEnabled());
    EXPECT_FALSE(as<QLineEdit>("E_APN")->text().isEmpty());
}

// The "M95" hiding list hides the widgets and the captions beside them, and brings them back.
TEST_F(EditorPages, moduleHidingHidesWidgetsWithTheirCaptions) {
    ModuleHiding hiding;
    QLabel* apnCaption = nullptr;
    for (QLabel* l : pages[14]->findChildren<QLabel*>())
        if (l->buddy() == w("E_APN")) apnCaption = l;
    ASSERT_NE(apnCaption, nullptr);
    ASSERT_TRUE(apnCaption->isVisibleTo(pages[14].get()));

    hiding.apply(model().registry, "M95");
    EXPECT_FALSE(visibleOnPage("E_APN", 14));
    EXPECT_FALSE(apnCaption->isVisibleTo(pages[14].get()));
    EXPECT_FALSE(visibleOnPage("CB_MMS_All_telephon", 1));
    EXPECT_FALSE(visibleOnPage("Panel_SD_in4", 9));
    EXPECT_FALSE(visibleOnPage("alarm_mms_in8", 13));
    EXPECT_TRUE(visibleOnPage("Alarm_SMS_in8", 13));
    // The e-mail box, all of whose settings went, goes with them.
    QWidget* emailBox = w("eMail_MMS")->parentWidget();
    EXPECT_FALSE(emailBox->isVisibleTo(pages[1].get()));

    hiding.apply(model().registry, "U10");
    EXPECT_TRUE(emailBox->isVisibleTo(pages[1].get()));
    EXPECT_TRUE(visibleOnPage("E_APN", 14));
    EXPECT_TRUE(apnCaption->isVisibleTo(pages[14].get()));
    EXPECT_TRUE(visibleOnPage("alarm_mms_in8", 13));
}

}  // namespace
}  // namespace karvelon
