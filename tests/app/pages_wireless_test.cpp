// The pages of the thermo sensors (2), the wireless zones and remotes (3), the TM keys (4) and
// the shared wireless input (5), built by the page factory and bound to a configuration's
// model as the window binds them; driven with mouse and key events.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "binding/setting_binder.h"
#include "config/configuration.h"
#include "editor/wireless_page.h"
#include "pages/page_factory.h"
#include "support/scripted_ui.h"
#include "widget_terms.h"

namespace karvelon {
namespace {

using namespace widget_terms;

// Indices handed to buildPage and switched on in onPage; the fixture builds only the pages a test
// asks for.
constexpr int kThermoPage = 2;
constexpr int kZonesPage = 3;
constexpr int kTmKeysPage = 4;
constexpr int kWirelessPage = 5;

// Object names are matched exactly by findChild, so the string passes through unchanged.
QString q(const std::string& s) { return QString::fromStdString(s); }

// How act drives a widget. Type and Spin replace what is there rather than appending to it, and
// Choose picks an item by its index.
enum class Action { Click, Type, Spin, Choose };

// Type casts to QLineEdit without a check, so it must only be given a line edit. An empty entry
// with Choose gives toInt() of 0 and leaves the first item chosen.
void act(QWidget* w, Action a, const QString& entry) {
    switch (a) {
        case Action::Click: clickOn(w); break;
        case Action::Type:
            // Without selecting first, the typed text would be added to the text the field already
            // holds.
            static_cast<QLineEdit*>(w)->selectAll();
            typeText(w, entry);
            break;
        case Action::Spin:
            // Ctrl+A selects the spin box's text, so typing "-10" gives -10 rather than the old
            // value with "-10" added to it.
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
            typeText(w, entry);
            break;
        case Action::Choose:
            // Home goes to item 0 first, so the count of Down presses equals the target index
            // whatever was chosen before: "7" gives seven presses and item 7.
            QTest::keyClick(w, Qt::Key_Home);
            for (int i = 0; i < entry.toInt(); ++i) QTest::keyClick(w, Qt::Key_Down);
            break;
    }
}

// Whether setting `s` is one of the settings of `part` (a member of the model).
template <class Part>
bool belongsTo(const Setting* s, const Part& part) {
    // Compares raw addresses: the setting belongs when it lies inside the sizeof(Part) bytes of
    // part, so any nested member stored inline counts. A setting reached through a pointer or a
    // heap container falls outside the range and counts as not belonging.
    const auto* p = reinterpret_cast<const char*>(s);
    const auto* begin = reinterpret_cast<const char*>(&part);
    return p >= begin && p < begin + sizeof(Part);
}

// Members initialise in declaration order: config needs sessionMode and ui, m needs config, and
// binder needs m and config's rules. pages is declared last, so its widgets are destroyed before
// the binder and the configuration.
class SensorZoneKeyPages : public ::testing::Test {
protected:
    ExchangeMode sessionMode = mode::Idle;
    test::ScriptedUi ui;
    Configuration config{sessionMode, ui, {}, std::nullopt};
    EditorModel& m = config.model();
    SettingBinder binder{m, config.rules()};
    std::map<int, std::unique_ptr<QWidget>> pages;

    // operator[] makes an empty slot on first use; the page is then built and bound once, and
    // later calls within the same test return that same widget.
    QWidget* page(int index) {
        std::unique_ptr<QWidget>& p = pages[index];
        if (!p) {
            p.reset(buildPage(index, m));
            binder.bind(p.get());
            p->resize(1000, 700);
            p->show();
        }
        return p.get();
    }

    // findChild searches all descendants and returns null when the name is missing or the widget
    // is not a W. A miss records a non-fatal failure, so callers still ASSERT or skip on null.
    template <class W = QWidget>
    W* control(int index, const std::string& name) {
        W* w = page(index)->findChild<W*>(q(name));
        if (!w) ADD_FAILURE() << "no " << name << " on page " << index;
        return w;
    }

    // An unknown name throws, and gtest reports the uncaught exception as a failure of the running
    // test.
    Setting& setting(const std::string& name) {
        Setting* s = m.registry.find(name);
        if (!s) throw std::invalid_argument("no setting " + name);
        return *s;
    }

    // The registry's settings each page shows, taken from the model's own parts.
    bool onPage(int index, const Setting* s) const {
        // The zones page also shows the output control's settings. Any index not listed owns no
        // settings.
        switch (index) {
            case kThermoPage: return belongsTo(s, m.thermo);
            case kZonesPage: return belongsTo(s, m.wireless.zones) || belongsTo(s, m.outputControl);
            case kTmKeysPage: return belongsTo(s, m.tmKeys);
            case kWirelessPage: return belongsTo(s, m.wireless.page);
        }
        return false;
    }
};

// Checks both directions for every registry setting: a setting of the page has one widget on it,
// and every other setting has none.
TEST_F(SensorZoneKeyPages, everySettingOfEachPageHasExactlyOneWidgetAndNoOtherSettingHasOne) {
    for (int index : {kThermoPage, kZonesPage, kTmKeysPage, kWirelessPage}) {
        int expected = 0;
        for (const Setting* s : m.registry.all()) {
            const auto widgets = page(index)->findChildren<QWidget*>(q(s->name()));
            const bool mine = onPage(index, s);
            expected += mine ? 1 : 0;
            EXPECT_EQ(widgets.size(), mine ? 1 : 0) << s->name() << " on page " << index;
        }
        // Guards against onPage matching nothing, which would let the loop above pass without
        // checking anything.
        EXPECT_GT(expected, 0) << "page " << index;
    }
}

// One parameterised edit. expected is compared with settingText, so a ticked box reads "1" and a
// choice reads its index.
struct UserEdit {
    int page;
    int input;                          // wireless input on screen, 0 for none
    std::vector<std::string> clickFirst;  // the boxes that make the control usable
    std::string name;
    Action action;
    QString entry;
    std::string expected;  // in the model
};

// Lets gtest name each case by its widget when it prints a parameter.
void PrintTo(const UserEdit& e, std::ostream* os) { *os << e.name; }

class SensorZoneKeyEdits : public SensorZoneKeyPages, public ::testing::WithParamInterface<UserEdit> {};

// Order matters: the page must exist and the wireless input be on screen before the clickFirst
// boxes run their rules. Those rules are what enable the control that the assertion on enabled
// state then requires.
TEST_P(SensorZoneKeyEdits, reachTheModel) {
    const UserEdit& e = GetParam();
    page(e.page);
    // Puts wireless input e.input on screen, as the later test shows with the "Беспроводной Вход
    // N" title.
    if (e.input) bp_interface(m, ui, 1, e.input);
    for (const std::string& name : e.clickFirst) clickOn(control(e.page, name));
    QWidget* w = control(e.page, e.name);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->isEnabled()) << e.name;
    act(w, e.action, e.entry);
    EXPECT_EQ(settingText(setting(e.name)), e.expected);
}

// Choose entries are item indices, so "7" on termo_OUT_control_6 expects the setting's text to be
// "7". The TM_KOd_15 entry is sixteen hex digits.
INSTANTIATE_TEST_SUITE_P(
    Widgets, SensorZoneKeyEdits,
    ::testing::Values(
        UserEdit{kThermoPage, 0, {"CB_Termodatchik1"}, "termo_name1", Action::Type, "Котел", "Котел"},
        UserEdit{kThermoPage, 0, {"CB_Termodatchik4"}, "Termo_alarm_t_min_4", Action::Spin, "-10", "-10"},
        UserEdit{kThermoPage, 0, {"CB_Termodatchik6", "Termo_control_6"}, "termo_OUT_control_6", Action::Choose, "7", "7"},
        UserEdit{kThermoPage, 0, {"CB_Termodatchik3", "Termo_control_3", "termo_autoControl_3"}, "termo_comfort_3",
                 Action::Spin, "22", "22"},
        UserEdit{kZonesPage, 0, {}, "Zone_Power_15", Action::Click, "", "1"},
        UserEdit{kZonesPage, 0, {}, "BD_type_msg_MMS4", Action::Click, "", "1"},
        UserEdit{kZonesPage, 0, {}, "Text_Zone_0", Action::Type, "Гараж", "Гараж"},
        UserEdit{kZonesPage, 0, {}, "BD_acrive_9", Action::Choose, "6", "6"},
        UserEdit{kZonesPage, 0, {}, "BD_action_time_12", Action::Spin, "200", "200"},
        UserEdit{kZonesPage, 0, {}, "Case_control_out", Action::Choose, "8", "8"},
        UserEdit{kTmKeysPage, 0, {}, "TM_Name_1", Action::Type, "Dver", "Dver"},
        UserEdit{kTmKeysPage, 0, {}, "TM_KOd_15", Action::Type, "01A2B3C4D5E6F708", "01A2B3C4D5E6F708"},
        UserEdit{kTmKeysPage, 0, {}, "CB_TM9", Action::Click, "", "1"},
        UserEdit{kTmKeysPage, 0, {}, "TM_Name_15", Action::Type, "Гараж", "Гараж"},
        UserEdit{kWirelessPage, 4, {"BP0_input"}, "Text_SMS_BP0", Action::Type, "Окно", "Окно"},
        UserEdit{kWirelessPage, 4, {"BP0_input"}, "Delay_out_BP0", Action::Spin, "30", "30"},
        UserEdit{kWirelessPage, 4, {"BP0_input", "OutputR_BP0"}, "OutputR_momento_BP0", Action::Click, "", "1"},
        UserEdit{kWirelessPage, 4, {"BP0_input", "Alarm_SD_BP0"}, "Alarm_Video_BP0", Action::Click, "", "1"}));

// A value written into the model as text, which must come back unchanged both from the setting and
// from the widget.
struct ModelChange {
    int page;
    std::string name;
    std::string value;
};

void PrintTo(const ModelChange& c, std::ostream* os) { *os << c.name << " = " << c.value; }

class SensorZoneKeyRefresh : public SensorZoneKeyPages, public ::testing::WithParamInterface<ModelChange> {};

// What a read or a file load puts into the model is what the page shows.
TEST_P(SensorZoneKeyRefresh, showsTheModel) {
    // The widget is fetched, and so its page built and bound, before the value is set, so the
    // value can only arrive through the binder's refresh.
    const ModelChange& c = GetParam();
    QWidget* w = control(c.page, c.name);
    ASSERT_TRUE(w);
    setSetting(setting(c.name), c.value);
    // Fails here if the setting itself rejects or reformats the value, rather than blaming the
    // widget.
    ASSERT_EQ(settingText(setting(c.name)), c.value);
    EXPECT_EQ(widgetText(w), c.value);
}

INSTANTIATE_TEST_SUITE_P(Model, SensorZoneKeyRefresh,
                         ::testing::Values(ModelChange{kThermoPage, "termo_kod3", "28FF4A1B00000012"},
                                           ModelChange{kThermoPage, "tempo_tem2", "23"},
                                           ModelChange{kThermoPage, "Termo_alarm_t_max_5", "-55"},
                                           ModelChange{kThermoPage, "termo_OUT_control_1", "7"},
                                           ModelChange{kZonesPage, "Zone_Power_9", "1"},
                                           ModelChange{kZonesPage, "BD_acrive_15", "8"},
                                           ModelChange{kZonesPage, "BD_action_time_0", "250"},
                                           ModelChange{kZonesPage, "button4_trig", "1"},
                                           ModelChange{kTmKeysPage, "TM_Name_15", "Dver"},
                                           ModelChange{kTmKeysPage, "TM15_bp_zone_16", "1"},
                                           ModelChange{kTmKeysPage, "TM15_p_zone_8", "1"},
                                           ModelChange{kWirelessPage, "Output6_Time_BP0", "250"},
                                           ModelChange{kWirelessPage, "Alarm_FOTOKADR_BP0", "5"},
                                           ModelChange{kWirelessPage, "BP_RadioPylt_5", "AABBCCDDEEFF"}));

// The records are written directly and the shared widgets show whichever input is on screen. Text
// typed for input 7 must survive a switch to input 3, whose empty text is shown, and a switch
// back.
TEST_F(SensorZoneKeyPages, wirelessPageShowsTheInputOnScreenAndKeepsWhatWasTypedOnIt) {
    m.wireless.record(7).active = true;
    m.wireless.record(7).smsText = "Дверь";
    m.wireless.record(3).active = true;
    auto* title = control<QLabel>(kWirelessPage, "Label_NAME_BPx");
    auto* sms = control<QLineEdit>(kWirelessPage, "Text_SMS_BP0");
    ASSERT_TRUE(title && sms);

    bp_interface(m, ui, 1, 7);
    EXPECT_EQ(title->text(), "Беспроводной Вход 7");
    EXPECT_EQ(sms->text(), "Дверь");
    sms->selectAll();
    typeText(sms, "Ворота");

    bp_interface(m, ui, 1, 3);
    EXPECT_EQ(title->text(), "Беспроводной Вход 3");
    EXPECT_EQ(sms->text(), "");
    bp_interface(m, ui, 1, 7);
    EXPECT_EQ(sms->text(), "Ворота");
    EXPECT_EQ(m.wireless.record(7).smsText, "Ворота");
}

// The sensor's fields unlock in stages: the activating box enables the panel and ticks the
// overview box, the control box enables the output, and auto-regulation enables the comfort value.
// Unticking the activating box clears the name in both the widget and the model.
TEST_F(SensorZoneKeyPages, thermoSensorBoxesEnableTheirPanelAndFieldsOnClick) {
    auto* panel = control(kThermoPage, "Panel_Termo2");
    auto* overview = control<QAbstractButton>(kThermoPage, "CB_Termodatchik2_info");
    auto* name = control<QLineEdit>(kThermoPage, "termo_name2");
    auto* output = control(kThermoPage, "termo_OUT_control_2");
    auto* comfort = control(kThermoPage, "termo_comfort_2");
    ASSERT_TRUE(panel && overview && name && output && comfort);
    EXPECT_FALSE(panel->isEnabled());

    clickOn(control(kThermoPage, "CB_Termodatchik2"));
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(overview->isChecked());
    EXPECT_FALSE(output->isEnabled());
    typeText(name, "Котел");

    clickOn(control(kThermoPage, "Termo_control_2"));
    EXPECT_TRUE(output->isEnabled());
    EXPECT_FALSE(comfort->isEnabled()) << "comfort waits for auto-regulation";
    clickOn(control(kThermoPage, "termo_autoControl_2"));
    EXPECT_TRUE(comfort->isEnabled());

    clickOn(control(kThermoPage, "CB_Termodatchik2"));
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(overview->isChecked());
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(m.thermoSensor(2).name.value(), "");
}

// "Активировать" of the input on screen reaches its zone row on page 3 and its night-mode
// box on page 4.
TEST_F(SensorZoneKeyPages, activatingAWirelessInputShowsOnItsZoneAndNightModeBox) {
    // With input 2 on screen, the test expects Zone_Power_1 and TM15_bp_zone_2 to follow its box,
    // while TM15_bp_zone_3 stays disabled.
    auto* panel = control(kWirelessPage, "Panel_BP0");
    auto* zone = control<QAbstractButton>(kZonesPage, "Zone_Power_1");
    auto* night = control<QAbstractButton>(kTmKeysPage, "TM15_bp_zone_2");
    auto* otherNight = control<QAbstractButton>(kTmKeysPage, "TM15_bp_zone_3");
    ASSERT_TRUE(panel && zone && night && otherNight);
    bp_interface(m, ui, 1, 2);
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(night->isEnabled());

    clickOn(control(kWirelessPage, "BP0_input"));
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(zone->isChecked());
    EXPECT_TRUE(night->isEnabled());
    EXPECT_FALSE(otherNight->isEnabled());
    clickOn(night);
    EXPECT_TRUE(m.tmKeys.wirelessZone(2).value());

    // Deactivating unticks and disables the night-mode box too, so its earlier tick does not
    // remain.
    clickOn(control(kWirelessPage, "BP0_input"));
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(zone->isChecked());
    EXPECT_FALSE(night->isEnabled());
    EXPECT_FALSE(night->isChecked());
}

// The time stays disabled until the output's own box is ticked, even though the panel is already
// enabled.
TEST_F(SensorZoneKeyPages, outputGroupOfTheWirelessInputFollowsItsBoxes) {
    bp_interface(m, ui, 1, 1);
    clickOn(control(kWirelessPage, "BP0_input"));
    auto* time = control(kWirelessPage, "Output3_Time_BP0");
    auto* always = control(kWirelessPage, "Output3_all_BP0");
    ASSERT_TRUE(time && always);
    EXPECT_FALSE(time->isEnabled());
    clickOn(control(kWirelessPage, "Output3_BP0"));
    EXPECT_TRUE(time->isEnabled());
    clickOn(always);
    EXPECT_FALSE(time->isEnabled()) << "always on needs no time";
}

// 200 is typed first so that the reset to 1 is visible as a change.
TEST_F(SensorZoneKeyPages, zoneAllBoxDisablesAndResetsTheActionTime) {
    auto* time = control<QSpinBox>(kZonesPage, "BD_action_time_4");
    ASSERT_TRUE(time);
    act(time, Action::Spin, "200");
    clickOn(control(kZonesPage, "BD_input_all_4"));
    EXPECT_FALSE(time->isEnabled());
    EXPECT_EQ(time->value(), 1);
    clickOn(control(kZonesPage, "BD_input_all_4"));
    EXPECT_TRUE(time->isEnabled());
}

// ConfigLoaded is set first, as after a read. The warning must not appear while only the sensor
// uses the relay, only once zone 7 chooses it too.
TEST_F(SensorZoneKeyPages, relayOnASensorAndAZoneWarnsWhenTheZoneTakesIt) {
    m.ConfigLoaded = 1;  // as after a read
    clickOn(control(kThermoPage, "CB_Termodatchik1"));
    clickOn(control(kThermoPage, "Termo_control_1"));
    act(control(kThermoPage, "termo_OUT_control_1"), Action::Choose, "7");  // "Реле"
    ASSERT_FALSE(ui.saw("выход уже используется: ТД1,БП (зона7)"));

    clickOn(control(kZonesPage, "Zone_Power_7"));
    act(control(kZonesPage, "BD_acrive_7"), Action::Choose, "8");  // "Реле"
    EXPECT_TRUE(ui.saw("выход уже используется: ТД1,БП (зона7)")) << ui.transcript();
}

// Column 0 holds fixed, non-editable row numbers, while column 1 holds the BP_RadioPylt_N line
// edits themselves as cell widgets.
TEST_F(SensorZoneKeyPages, sensorTableHasFiveNumberedRowsAndTakesATypedCodeIntoItsSlot) {
    auto* table = control<QTableWidget>(kWirelessPage, "BP_RadioPylt");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 5);
    ASSERT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "№п/п");
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(table->item(r, 0)->text(), QString::number(r + 1));
        EXPECT_FALSE(table->item(r, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(table->cellWidget(r, 1), control(kWirelessPage, "BP_RadioPylt_" + std::to_string(r + 1)));
    }

    bp_interface(m, ui, 1, 5);
    table->show();
    auto* cell = static_cast<QLineEdit*>(table->cellWidget(1, 1));
    // The field keeps 12 characters, and the slot stores both that text and its hex pairs as
    // bytes: "1B2C3D4E5F60" becomes 0x1B, 0x2C, 0x3D, 0x4E, 0x5F and 0x60.
    typeText(cell, "1B2C3D4E5F607");  // one digit more than a code has
    EXPECT_EQ(cell->text(), "1B2C3D4E5F60");
    const SensorCodeSlot& slot = m.wireless.record(5).codes[1];
    EXPECT_EQ(slot.text, "1B2C3D4E5F60");
    EXPECT_EQ(slot.bytes, Bytes("\x1B\x2C\x3D\x4E\x5F\x60", 6));
}

// The window finds the exchange buttons by these names.
TEST_F(SensorZoneKeyPages, exchangeButtonsCarryTheirNamesAndCaptions) {
    // toggle is the expected isCheckable value; in this list only Rec_Pylt and DelPylt expect it.
    struct ExchangeButton {
        int page;
        std::string name;
        QString caption;
        bool toggle;
    };
    std::vector<ExchangeButton> buttons{
        {kZonesPage, "Rec_Pylt", "Записать пульты", true},   {kZonesPage, "DelPylt", "Удалить пульты", true},
        {kZonesPage, "Button32", "Завершить регистрацию", false}, {kWirelessPage, "BitBtn11", "Датчики", false},
        {kWirelessPage, "BP_WritePylt", "Считать", false},     {kWirelessPage, "BitBtn13", "Удалить все", false},
        {kWirelessPage, "BitBtn12", "Записать", false},        {kWirelessPage, "BitBtn10", "Закрыть", false},
        {kWirelessPage, "Button37", "Отмена", false},          {kTmKeysPage, "Button19", "Отмена", false},
    };
    // Adds six lower-case "читать" buttons, Button1 to Button6, on the thermo page.
    for (int k = 1; k <= 6; ++k) buttons.push_back({kThermoPage, "Button" + std::to_string(k), "читать", false});
    for (const ExchangeButton& b : buttons) {
        auto* w = control<QPushButton>(b.page, b.name);
        // control has already recorded the missing button, so the loop goes on to check the rest.
        if (!w) continue;
        EXPECT_EQ(w->text(), b.caption) << b.name;
        EXPECT_EQ(w->isCheckable(), b.toggle) << b.name;
    }
}

// Keys 1..10 read with Button7..Button16, keys 11..14 with Button23..Button26, key 15 with
// Button17: each button sits in its key's row.
TEST_F(SensorZoneKeyPages, eachKeyReadButtonSitsInItsKeysRow) {
    auto readButton = [](int k) { return k <= 10 ? k + 6 : (k <= 14 ? k + 12 : 17); };
    for (int k = 1; k <= 15; ++k) {
        auto* code = control(kTmKeysPage, "TM_KOd_" + std::to_string(k));
        auto* read = control<QPushButton>(kTmKeysPage, "Button" + std::to_string(readButton(k)));
        ASSERT_TRUE(code && read);
        EXPECT_EQ(read->text(), "Читать");
        // Centres are mapped into page coordinates because the code field and the button may sit
        // in different containers; within 3 pixels counts as the same row.
        const int codeMiddle = code->mapTo(page(kTmKeysPage), code->rect().center()).y();
        const int readMiddle = read->mapTo(page(kTmKeysPage), read->rect().center()).y();
        EXPECT_NEAR(readMiddle, codeMiddle, 3) << "key " << k;
    }
}

}  // namespace
}  // namespace karvelon
