/*
 * Drives ServiceRules, the rules of the service page, through an EditorRules dispatcher that holds
 * that one rule set, as the editor does. A setting's value is set first, then its name is passed
 * to clicked. INIT_INTERFACE re-runs the rules, and INTERFACE_Null returns the page to its
 * defaults. The tests cover operator presets filling and locking the connection fields from the
 * operatorPresets table, the Other choice bringing back what was typed under it, automatic balance
 * enabling its fields, and trigger mode disabling the output-control time.
 */
#include "editor/service_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/operator_presets.h"
#include "support/scripted_ui.h"

namespace karvelon {
namespace {

using test::ScriptedUi;

// Index of the preset item under which nothing is filled in: its fields stay editable and hold
// what the person typed.
constexpr int kOther = 4;

class ServiceRulesTest : public ::testing::Test {
protected:
    // rules is built from model and ui, which are declared above it and so are constructed first.
    // INIT_INTERFACE runs here so each test starts from the state after start-up.
    ServiceRulesTest() : rules(model, ui) {
        rules.add(std::make_unique<ServiceRules>());
        rules.INIT_INTERFACE();  // start-up
    }

    ServiceSettings& s() { return model.service; }

    // The value is set before the rule is looked up by the setting's name, so the rule reads the
    // new value.
    template <class S, class V>
    void change(S& setting, V value) {
        setting.set(value);
        rules.clicked(setting.name());
    }

    EditorModel model;
    ScriptedUi ui;
    EditorRules rules;
};

TEST_F(ServiceRulesTest, defaultsOfThePageAndOfTheOutputControl) {
    s().operatorPreset.set(1);
    s().apn.set("x");
    s().keyWord.set("y");
    s().autoBalance.set(true);
    s().minimalBalance.set("");
    model.outputControl.output.set(7);
    model.outputControl.time.set(20);
    model.outputControl.trigger.set(true);

    // The reset is checked from values far from the defaults, and enabled states are checked after
    // it too. Other leaves apn editable, automatic balance being off disables keyWord, and trigger
    // being off enables time.
    rules.INTERFACE_Null();

    EXPECT_EQ(s().operatorPreset.index(), kOther);
    for (const TextSetting* t : {&s().apn, &s().mmsc, &s().proxy, &s().ussd, &s().keyWord})
        EXPECT_EQ(t->value(), "") << t->name();
    EXPECT_FALSE(s().autoBalance.value());
    EXPECT_EQ(s().minimalBalance.value(), "1");
    EXPECT_EQ(model.outputControl.output.index(), 0);
    EXPECT_EQ(model.outputControl.time.value(), 1);
    EXPECT_FALSE(model.outputControl.trigger.value());
    EXPECT_TRUE(s().apn.enabled());
    EXPECT_FALSE(s().keyWord.enabled());
    EXPECT_TRUE(model.outputControl.time.enabled());
}

TEST_F(ServiceRulesTest, eachPresetFillsTheFieldsFromTheOneTable) {
    // The expected values come from the same operatorPresets table, so this checks the copying
    // rather than fixed strings. The three checks after the loop pin a few entries.
    for (int op = 0; op < kOperatorPresetCount; ++op) {
        change(s().operatorPreset, op);
        const OperatorPreset& p = operatorPresets()[static_cast<std::size_t>(op)];
        EXPECT_EQ(s().operatorPreset.items()[static_cast<std::size_t>(op)], p.name);
        EXPECT_EQ(s().apn.value(), p.apn);
        EXPECT_EQ(s().mmsc.value(), p.mmsc);
        EXPECT_EQ(s().proxy.value(), p.proxy);
        EXPECT_EQ(s().ussd.value(), p.ussd);
        EXPECT_EQ(s().keyWord.value(), p.keyWord);
        EXPECT_NE(p.proxy.find(":8080"), std::string::npos) << p.name;
        // Under a preset apn, mmsc and proxy are locked while ussd stays editable.
        EXPECT_FALSE(s().apn.enabled() || s().mmsc.enabled() || s().proxy.enabled()) << p.name;
        EXPECT_TRUE(s().ussd.enabled());
    }
    EXPECT_EQ(operatorPresets()[3].ussd, "*105#");
    EXPECT_EQ(operatorPresets()[3].keyWord, "ОСТАТОК");
    EXPECT_EQ(operatorPresets()[2].ussd, "*102#");
}

TEST_F(ServiceRulesTest, otherBringsBackWhatWasTypedUnderIt) {
    change(s().apn, std::string("my.apn"));
    change(s().mmsc, std::string("http://my.mmsc"));
    change(s().proxy, std::string("1.2.3.4:8080"));
    change(s().ussd, std::string("*111#"));
    change(s().autoBalance, true);
    change(s().keyWord, std::string("Остаток"));
    change(s().minimalBalance, std::string("70"));

    // Edits made under a preset must not overwrite what Other remembers. This includes minimal
    // balance and automatic balance, which presets do not fill.
    change(s().operatorPreset, 0);
    change(s().ussd, std::string("*999#"));  // typed under a preset: not remembered
    change(s().minimalBalance, std::string("5"));
    change(s().autoBalance, false);

    change(s().operatorPreset, kOther);
    EXPECT_EQ(s().apn.value(), "my.apn");
    EXPECT_EQ(s().mmsc.value(), "http://my.mmsc");
    EXPECT_EQ(s().proxy.value(), "1.2.3.4:8080");
    EXPECT_EQ(s().ussd.value(), "*111#");
    EXPECT_EQ(s().keyWord.value(), "Остаток");
    EXPECT_EQ(s().minimalBalance.value(), "70");
    EXPECT_TRUE(s().autoBalance.value());
    EXPECT_TRUE(s().apn.enabled() && s().mmsc.enabled() && s().proxy.enabled());
    EXPECT_TRUE(s().keyWord.enabled());
}

TEST_F(ServiceRulesTest, otherAtStartIsEmpty) {
    change(s().operatorPreset, 1);
    change(s().operatorPreset, kOther);
    EXPECT_EQ(s().apn.value(), "");
    EXPECT_EQ(s().ussd.value(), "");
}

// Values written straight into the settings between INTERFACE_Null and INIT_INTERFACE, with no
// click, are what Other restores afterwards.
TEST_F(ServiceRulesTest, aLoadedConfigurationIsWhatOtherStandsFor) {
    rules.INTERFACE_Null();
    s().apn.set("read.from.device");  // as a decoder sets it
    s().ussd.set("*100#");
    rules.INIT_INTERFACE();
    change(s().operatorPreset, 2);
    change(s().operatorPreset, kOther);
    EXPECT_EQ(s().apn.value(), "read.from.device");
    EXPECT_EQ(s().ussd.value(), "*100#");
}

// Re-running the rules with a preset selected locks its fields again but does not refill them from
// the table, so a value set outside the rules survives.
TEST_F(ServiceRulesTest, reapplyingKeepsAPresetsFieldsLocked) {
    change(s().operatorPreset, 0);
    s().apn.set("changed.elsewhere");
    rules.INIT_INTERFACE();
    EXPECT_EQ(s().apn.value(), "changed.elsewhere");
    EXPECT_FALSE(s().apn.enabled());
}

TEST_F(ServiceRulesTest, automaticBalanceEnablesItsFields) {
    change(s().autoBalance, true);
    EXPECT_TRUE(s().keyWord.enabled());
    EXPECT_TRUE(s().minimalBalance.enabled());
    change(s().autoBalance, false);
    EXPECT_FALSE(s().keyWord.enabled());
    EXPECT_FALSE(s().minimalBalance.enabled());
}

TEST_F(ServiceRulesTest, triggerModeDisablesTheTime) {
    change(model.outputControl.trigger, true);
    EXPECT_FALSE(model.outputControl.time.enabled());
    change(model.outputControl.trigger, false);
    EXPECT_TRUE(model.outputControl.time.enabled());
}

}  // namespace
}  // namespace karvelon
