/*
 * Tests ThermoRules, the rules of the thermo sensor settings, and the reset done by TmKeyRules.
 * The fixture builds the rules with a callback in place of the output-use check, which records
 * each output number and caller name. It then resets the model, applies every rule and forgets the
 * calls that start-up made. Tests set values and pass the changed setting to clicked, which
 * returns whether a rule owns it. They then read values, enabled states and panel highlighting.
 */
#include "editor/thermo_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/tm_key_rules.h"
#include "support/scripted_ui.h"

namespace karvelon {
namespace {

using test::ScriptedUi;

class ThermoRulesTest : public ::testing::Test {
protected:
    // The lambda writes to checks, which is declared before rules and is therefore constructed
    // before any call can reach it.
    ThermoRulesTest()
        : rules([this](EditorModel&, Ui&, int output, const std::string& caller) {
              checks.emplace_back(output, caller);
          }) {
        rules.reset(model);
        rules.applyAll(model, ui);
        // Calls made at start-up are dropped, so each test sees only the calls its own clicks
        // cause.
        checks.clear();
    }

    template <class S, class V>
    void change(S& setting, V value) {
        setting.set(value);
        // Asserting clicked's result catches a setting with no rule, which would make the later
        // expectations meaningless.
        EXPECT_TRUE(rules.clicked(model, ui, setting)) << setting.name();
    }

    ThermoSensorSettings& sensor(int k) { return model.thermoSensor(k); }

    // A sensor set away from every default.
    void setUp(ThermoSensorSettings& s) {
        // Values are set directly, without clicked, so no rule runs until the test asks for one.
        s.on.set(true);
        s.name.set("Котёл");
        s.code.set("28FF4A1B00000012");
        s.alarmMin.set(-20);
        s.alarmMax.set(90);
        s.control.set(true);
        s.output.set(7);
        s.economy.set(15);
        s.comfort.set(22);
        s.autoControl.set(true);
    }

    EditorModel model;
    ScriptedUi ui;
    std::vector<std::pair<int, std::string>> checks;  // calls of the output-use check
    ThermoRules rules;
};

// State of a sensor after it is switched off or reset: flags off, texts empty, every number at 1
// and the output list at its first item. The panel and each setting that follows temperature
// control are disabled.
void expectClearedAndOff(const ThermoSensorSettings& s) {
    EXPECT_FALSE(s.on.value());
    EXPECT_FALSE(s.overview.value());
    EXPECT_FALSE(s.control.value());
    EXPECT_EQ(s.name.value(), "");
    EXPECT_EQ(s.code.value(), "");
    for (const NumberSetting* t : {&s.alarmMin, &s.alarmMax, &s.economy, &s.comfort}) EXPECT_EQ(t->value(), 1);
    EXPECT_EQ(s.output.index(), 0);
    EXPECT_FALSE(s.panel.enabled());
    EXPECT_FALSE(s.panel.highlighted());
    for (const Setting* follower : {static_cast<const Setting*>(&s.output), static_cast<const Setting*>(&s.economy),
                                    static_cast<const Setting*>(&s.comfort),
                                    static_cast<const Setting*>(&s.autoControl)})
        EXPECT_FALSE(follower->enabled()) << follower->name();
}

// Every sensor is first moved off its defaults, so reset must really clear each field. This
// includes autoControl, which expectClearedAndOff does not check.
TEST_F(ThermoRulesTest, defaultsLeaveEverySensorOffAndEmpty) {
    for (ThermoSensorSettings& s : model.thermo) setUp(s);
    rules.reset(model);
    rules.applyAll(model, ui);
    for (const ThermoSensorSettings& s : model.thermo) {
        SCOPED_TRACE(s.number);
        expectClearedAndOff(s);
        EXPECT_FALSE(s.autoControl.value());
    }
}

TEST_F(ThermoRulesTest, switchingASensorOffForgetsItsSettings) {
    setUp(sensor(3));
    change(sensor(3).on, true);
    EXPECT_TRUE(sensor(3).panel.enabled());
    EXPECT_TRUE(sensor(3).panel.highlighted());
    EXPECT_TRUE(sensor(3).overview.value());

    // Clearing the output while switching off does not call the output-use check.
    change(sensor(3).on, false);
    expectClearedAndOff(sensor(3));
    EXPECT_TRUE(checks.empty()) << "a sensor switched off uses no output";

    // Values cleared by switching off are not restored. The output list stays disabled because
    // control was cleared.
    change(sensor(3).on, true);
    EXPECT_EQ(sensor(3).name.value(), "") << "nothing comes back";
    EXPECT_FALSE(sensor(3).output.enabled()) << "temperature control is off";
}

struct ControlCase {
    bool control;
    bool autoControl;
    bool followersEnabled;
    bool comfortEnabled;
};

// Output, economy and auto-regulation follow control alone. Comfort is enabled only when control
// and autoControl are both on, as the three cases show.
class TemperatureControl : public ThermoRulesTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(TemperatureControl, enablesItsSettingsAndComfortOnlyWithAutoRegulation) {
    const ControlCase& c = GetParam();
    ThermoSensorSettings& s = sensor(2);
    change(s.on, true);
    // autoControl is set without a click, so only control's rule runs and must read the
    // auto-regulation value itself.
    s.autoControl.set(c.autoControl);
    change(s.control, c.control);
    EXPECT_EQ(s.output.enabled(), c.followersEnabled);
    EXPECT_EQ(s.economy.enabled(), c.followersEnabled);
    EXPECT_EQ(s.autoControl.enabled(), c.followersEnabled);
    EXPECT_EQ(s.comfort.enabled(), c.comfortEnabled);

    // Auto-regulation clicked on its own decides comfort alone.
    if (c.control) {
        change(s.autoControl, !c.autoControl);
        EXPECT_EQ(s.comfort.enabled(), !c.autoControl);
        EXPECT_TRUE(s.economy.enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TemperatureControl,
                         ::testing::Values(ControlCase{true, true, true, true}, ControlCase{true, false, true, false},
                                           ControlCase{false, true, false, false}));

// applyAll keeps the values of a sensor that is on, and it enables comfort because setUp turned
// control and autoControl on.
TEST_F(ThermoRulesTest, reapplyingTheRulesKeepsWhatASensorThatIsOnHolds) {
    setUp(sensor(6));
    rules.applyAll(model, ui);
    EXPECT_EQ(sensor(6).name.value(), "Котёл");
    EXPECT_EQ(sensor(6).comfort.value(), 22);
    EXPECT_TRUE(sensor(6).comfort.enabled());
    EXPECT_TRUE(sensor(6).overview.value());
}

struct OutputCase {
    int index;
    int checkedOutput;
};

class OutputChoice : public ThermoRulesTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputChoice, asksTheOutputUseCheckWithTheSensorsName) {
    setUp(sensor(4));
    // A negative index stands for a list with nothing chosen. clear produces that state, and the
    // check then receives 0.
    if (GetParam().index < 0)
        sensor(4).output.clear();
    else
        sensor(4).output.set(GetParam().index);
    EXPECT_TRUE(rules.clicked(model, ui, sensor(4).output));
    ASSERT_EQ(checks.size(), 1u);
    // The list item maps to item plus one, so item 5 checks output 6 and item 7 checks the relay,
    // 8.
    EXPECT_EQ(checks[0].first, GetParam().checkedOutput);
    EXPECT_EQ(checks[0].second, "термодатчик №4 (управление температурой)");
}

// The list's items are outputs 1..6, the siren and the relay; the check knows the siren as 7
// and the relay as 8, and 0 as no output.
INSTANTIATE_TEST_SUITE_P(Items, OutputChoice,
                         ::testing::Values(OutputCase{0, 1}, OutputCase{5, 6}, OutputCase{6, 7}, OutputCase{7, 8},
                                           OutputCase{-1, 0}));

// clicked returns false for settings no thermo rule owns, including a wired input's setting.
TEST_F(ThermoRulesTest, otherSettingsHaveNoRule) {
    EXPECT_FALSE(rules.clicked(model, ui, sensor(1).name));
    EXPECT_FALSE(rules.clicked(model, ui, sensor(1).comfort));
    EXPECT_FALSE(rules.clicked(model, ui, model.wiredInput(1).activate));
}

// TmKeyRules needs no UI. reset alone clears each key's name, code and night box, and unticks
// every wired and wireless zone box.
TEST(TmKeyRulesTest, defaultsEmptyEveryKeyAndUntickEveryNightModeBox) {
    EditorModel model;
    TmKeysSettings& t = model.tmKeys;
    for (TmKeySettings& k : t.keys) {
        k.name.set("Ключ");
        k.code.set("01A2B3C4D5E6F708");
        k.night.set(true);
    }
    for (CheckSetting& z : t.wiredZones) z.set(true);
    for (CheckSetting& z : t.wirelessZones) z.set(true);

    TmKeyRules().reset(model);
    for (const TmKeySettings& k : t.keys) {
        EXPECT_EQ(k.name.value(), "") << k.number;
        EXPECT_EQ(k.code.value(), "") << k.number;
        EXPECT_FALSE(k.night.value()) << k.number;
    }
    for (const CheckSetting& z : t.wiredZones) EXPECT_FALSE(z.value()) << z.name();
    for (const CheckSetting& z : t.wirelessZones) EXPECT_FALSE(z.value()) << z.name();
}

}  // namespace
}  // namespace karvelon
