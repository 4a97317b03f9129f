/*
 * Tests the wireless-input and wireless-zone rule sets against an in-memory editor model and a
 * scripted UI. Each test acts as the user would: change() sets a value, then offers it first to
 * the input rules and, if they do not take it, to the zone rules. The test then checks the values,
 * enabled states and highlights that follow. Output changes go through a recording output-use
 * check, so tests can compare the exact sequence of (output, caller) calls. The fixture resets and
 * applies both rule sets before every test, so each test starts from defaults with no input on
 * screen.
 */
#include "editor/wireless_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/wireless_page.h"
#include "support/model_snapshot.h"
#include "support/scripted_ui.h"

namespace karvelon {
namespace {

using test::ScriptedUi;

class WirelessRulesTest : public ::testing::Test {
protected:
    // Fields are built in declaration order, so checks exists before inputs and zones, and either
    // can call into it during applyAll. Filling the general e-mail address lets an e-mail tick
    // stick unless a test clears it. The final clear drops any check calls made while applying.
    WirelessRulesTest()
        : inputs(recordCheck()), zones(recordCheck()) {
        inputs.reset(model);
        zones.reset(model);
        inputs.applyAll(model, ui);
        zones.applyAll(model, ui);
        model.general.email.set("alarm@example.org");
        checks.clear();
    }

    OutputUseCheck recordCheck() {
        // The lambda captures the fixture by pointer, so the rule sets must not outlive it. Each
        // call appends the output number and caller text in call order.
        return [this](EditorModel&, Ui&, int output, const std::string& caller) { checks.emplace_back(output, caller); };
    }

    // The user changes a setting; its rule follows.
    template <class S, class V>
    void change(S& setting, V value) {
        setting.set(value);
        // Zones are only asked if the input rules do not claim the change. The expectation fails
        // with the setting's name when neither rule set handles it.
        EXPECT_TRUE(inputs.clicked(model, ui, setting) || zones.clicked(model, ui, setting)) << setting.name();
    }

    // Wireless input n on page 5, in use.
    void showActive(int n) {
        // Opens input n with bp_interface and ticks its active box. Clearing checks keeps setup
        // calls out of the comparison.
        bp_interface(model, ui, 1, n);
        change(page().active, true);
        checks.clear();
    }

    WirelessPageSettings& page() { return model.wireless.page; }
    // Output groups are numbered from 1, so group(3) is outputs[2].
    WirelessOutputSettings& group(int g) { return page().outputs[static_cast<std::size_t>(g - 1)]; }
    // Zones are indexed from 0 while inputs and night boxes count from 1, so in the tests input 6
    // pairs with zone(5) and nightBox(6).
    ZoneSettings& zone(int k) { return model.wireless.zone(k); }
    CheckSetting& nightBox(int n) { return model.tmKeys.wirelessZone(n); }

    EditorModel model;
    ScriptedUi ui;
    std::vector<std::pair<int, std::string>> checks;  // calls of the output-use check
    WirelessInputRules inputs;
    WirelessZoneRules zones;
};

// Record 11 and zone 4 are moved off their defaults in many fields before both rule sets are
// reset. Every record and zone must come back, down to code slots of six 0xFF bytes with empty
// text.
TEST_F(WirelessRulesTest, defaultsPutEveryRecordAndZoneBack) {
    WirelessInputRecord& r = model.wireless.record(11);
    r.active = true;
    r.smsText = "x";
    r.photo = false;
    r.video = true;
    r.videoLength = 300;
    r.outputs[3] = {true, 77, true, true};
    r.codes[8].text = "010203040506";
    r.codes[8].bytes = "\x01\x02\x03\x04\x05\x06";
    zone(4).power.set(true);
    zone(4).all.set(true);
    zone(4).name.set("Склад");
    zone(4).typeMms.set(true);
    zone(4).output.set(8);
    zone(4).actionTime.set(60);
    inputs.reset(model);
    zones.reset(model);

    for (const WirelessInputRecord& rec : model.wireless.records) {
        EXPECT_FALSE(rec.active);
        EXPECT_EQ(rec.smsText, "");
        EXPECT_EQ(rec.entryDelay + rec.exitDelay, 0);
        EXPECT_FALSE(rec.sms || rec.mms || rec.email || rec.call || rec.sdRecording || rec.control24 || rec.video);
        EXPECT_TRUE(rec.photo);
        EXPECT_EQ(rec.photoFrames, 1);
        EXPECT_EQ(rec.videoLength, 1);
        for (const WirelessOutput& o : rec.outputs) {
            EXPECT_FALSE(o.on || o.alwaysOn || o.momentary);
            EXPECT_EQ(o.time, 1);
        }
        for (const SensorCodeSlot& s : rec.codes) {
            EXPECT_EQ(s.bytes, std::string(6, '\xFF'));
            EXPECT_EQ(s.text, "");
        }
    }
    for (const ZoneSettings& z : model.wireless.zones) {
        EXPECT_FALSE(z.power.value() || z.all.value());
        EXPECT_EQ(z.name.value(), "");
        EXPECT_TRUE(z.typeSms.value());
        EXPECT_EQ(z.output.index(), 0);
        EXPECT_EQ(z.actionTime.value(), 1);
    }
}

// With ConfigLoaded 0, applying the rules marks inputs 2, 5 and 16 in use. Zones 1, 4 and 15 are
// powered and highlighted and their night boxes enabled. The records themselves, SMS text
// included, stay as they were, and the output-use check is never called.
TEST_F(WirelessRulesTest, initInterfaceMarksTheInputsInUseWithoutTouchingTheirRecords) {
    for (int n : {2, 5, 16}) {
        model.wireless.record(n).active = true;
        model.wireless.record(n).smsText = "в работе";
    }
    // Input 3 is not in use, so this ticked night box must come back cleared.
    nightBox(3).set(true);
    model.ConfigLoaded = 0;
    const auto recordsBefore = model.wireless.records;
    inputs.applyAll(model, ui);
    zones.applyAll(model, ui);

    EXPECT_EQ(model.wireless.CurrentWirelessInput, 0);
    EXPECT_EQ(model.ConfigLoaded, 0);
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        const bool inUse = n == 2 || n == 5 || n == 16;
        EXPECT_EQ(zone(n - 1).power.value(), inUse);
        EXPECT_EQ(zone(n - 1).row.highlighted(), inUse);
        EXPECT_EQ(nightBox(n).enabled(), inUse);
        if (!inUse) {
            EXPECT_FALSE(nightBox(n).value());
        }
        EXPECT_EQ(model.wireless.record(n).smsText, recordsBefore[static_cast<std::size_t>(n - 1)].smsText);
        EXPECT_EQ(model.wireless.record(n).active, recordsBefore[static_cast<std::size_t>(n - 1)].active);
    }
    EXPECT_TRUE(checks.empty());
}

TEST_F(WirelessRulesTest, activatingAnInputTicksItsZoneAndEnablesItsNightBox) {
    bp_interface(model, ui, 1, 6);
    // Video is chosen before activation to show that ticking active does not clear it.
    page().video.set(true);
    change(page().active, true);
    EXPECT_TRUE(page().page.enabled());
    EXPECT_TRUE(page().page.highlighted());
    EXPECT_TRUE(page().video.value());  // a video choice is kept
    EXPECT_TRUE(zone(5).power.value());
    EXPECT_TRUE(zone(5).row.highlighted());
    EXPECT_TRUE(nightBox(6).enabled());

    page().smsText.set("Окно");
    page().entryDelay.set(20);
    page().sms.set(true);
    change(page().sdRecording, true);
    change(group(3).on, true);
    group(3).momentary.set(true);
    page().photoFrames.set(4);
    nightBox(6).set(true);

    // Unticking active puts the page back to its defaults and disables the page and group 3's
    // time. It also unpowers zone 5 and clears and disables night box 6. The shown video length
    // becomes 5.
    change(page().active, false);
    EXPECT_EQ(page().smsText.value(), "");
    EXPECT_EQ(page().entryDelay.value(), 0);
    EXPECT_FALSE(page().sms.value() || page().sdRecording.value());
    EXPECT_TRUE(page().photo.value());
    EXPECT_EQ(page().photoFrames.value(), 1);
    EXPECT_EQ(page().videoLength.value(), 5);
    EXPECT_FALSE(group(3).on.value() || group(3).momentary.value());
    EXPECT_FALSE(group(3).time.enabled());
    EXPECT_FALSE(page().page.enabled());
    EXPECT_FALSE(zone(5).power.value());
    EXPECT_FALSE(nightBox(6).value());
    EXPECT_FALSE(nightBox(6).enabled());

    // Ticked again, the input starts empty.
    change(page().active, true);
    EXPECT_EQ(page().smsText.value(), "");
    EXPECT_FALSE(group(3).on.value());
}

// CurrentWirelessInput 0 means no input is on screen. Ticking and then unticking active must leave
// every snapshot entry outside the page-five name patterns unchanged, so zone 0 and night box 1
// keep their values.
TEST_F(WirelessRulesTest, withNoInputOnScreenActivationChangesOnlyPageFive) {
    ASSERT_EQ(model.wireless.CurrentWirelessInput, 0);
    zone(0).power.set(true);
    nightBox(1).set(true);
    const auto before = test::snapshot(model);
    const auto onPageFive = [&](const std::string& name) {
        return name.ends_with("_BP0") || name.ends_with("_bpd") || name.starts_with("BP_RadioPylt") ||
               name == "BP0_input" || name == "Label_NAME_BPx";
    };
    for (bool value : {true, false}) {
        change(page().active, value);
        const auto after = test::snapshot(model);
        for (const auto& [name, text] : before)
            if (!onPageFive(name)) {
                EXPECT_EQ(after.at(name), text) << name;
            }
    }
}

// With HighPhotoResolution set, activation turns video off and disables it and forces photo on.
// The video length goes from 300 back to 5 and is disabled. Later, SD recording enables its panel
// but leaves video disabled.
TEST_F(WirelessRulesTest, largePhotosLeaveNoVideo) {
    model.HighPhotoResolution = 1;
    bp_interface(model, ui, 1, 2);
    page().video.set(true);
    page().videoLength.set(300);
    change(page().active, true);
    EXPECT_FALSE(page().video.value());
    EXPECT_FALSE(page().video.enabled());
    EXPECT_TRUE(page().photo.value());
    EXPECT_FALSE(page().videoLength.enabled());
    EXPECT_EQ(page().videoLength.value(), 5);

    change(page().sdRecording, true);
    EXPECT_TRUE(page().sdPanel.enabled());
    EXPECT_FALSE(page().video.enabled());
    EXPECT_TRUE(page().photoFrames.enabled());
}

// With a configuration loaded, ticking group 2 or 8 calls the check with input 3's caller text,
// while unticking calls it with an empty caller. Group 7 makes no call. A group's time, always-on
// and momentary boxes are enabled while it is on, and always-on disables the time. With
// ConfigLoaded 0 no check is made, yet the time is still enabled.
TEST_F(WirelessRulesTest, outputBoxesAskTheOutputUseCheckOnlyOnceAConfigurationIsLoaded) {
    showActive(3);
    change(group(2).on, true);
    change(group(8).on, true);  // the relay is output 8 to the check
    change(group(7).on, true);  // the siren is never checked
    change(group(2).on, false);
    const std::vector<std::pair<int, std::string>> expected = {{2, "БПвх3"}, {8, "БПвх3"}, {2, ""}};
    EXPECT_EQ(checks, expected);

    EXPECT_TRUE(group(8).time.enabled());
    EXPECT_TRUE(group(8).alwaysOn.enabled());
    EXPECT_TRUE(group(8).momentary.enabled());
    change(group(8).alwaysOn, true);
    EXPECT_FALSE(group(8).time.enabled());
    change(group(8).alwaysOn, false);
    EXPECT_TRUE(group(8).time.enabled());
    EXPECT_FALSE(group(2).time.enabled());
    EXPECT_FALSE(group(2).alwaysOn.enabled());

    checks.clear();
    model.ConfigLoaded = 0;
    change(group(4).on, true);
    EXPECT_TRUE(checks.empty());
    EXPECT_TRUE(group(4).time.enabled());
}

// control24 zeroes and disables both delays, so 30 and 40 become 0. Video and photo each enable
// their own length or frame count and disable the other's. A video length of 125 seconds shows as
// "2м 5с", since 125 = 2·60 + 5.
TEST_F(WirelessRulesTest, pageControlRules) {
    showActive(8);
    page().entryDelay.set(30);
    page().exitDelay.set(40);
    change(page().control24, true);
    EXPECT_EQ(page().entryDelay.value(), 0);
    EXPECT_EQ(page().exitDelay.value(), 0);
    EXPECT_FALSE(page().entryDelay.enabled() || page().exitDelay.enabled());
    change(page().control24, false);
    EXPECT_TRUE(page().entryDelay.enabled() && page().exitDelay.enabled());

    change(page().sdRecording, false);
    EXPECT_FALSE(page().sdPanel.enabled());
    change(page().sdRecording, true);
    EXPECT_TRUE(page().sdPanel.enabled());
    change(page().video, true);
    EXPECT_FALSE(page().photoFrames.enabled());
    EXPECT_TRUE(page().videoLength.enabled());
    change(page().photo, true);
    EXPECT_TRUE(page().photoFrames.enabled());
    EXPECT_FALSE(page().videoLength.enabled());

    change(page().videoLength, 125);
    EXPECT_EQ(page().videoLabel.value(), "2м 5с");
}

// Ticking e-mail sticks while the general MMS address is filled. With the address empty the tick
// is undone and a message shown. While decoding, the tick is undone silently.
TEST_F(WirelessRulesTest, emailNeedsTheMmsAddress) {
    showActive(1);
    change(page().email, true);
    EXPECT_TRUE(page().email.value());
    EXPECT_TRUE(ui.shown.empty());

    model.general.email.set("");
    change(page().email, true);
    EXPECT_FALSE(page().email.value());
    EXPECT_TRUE(ui.saw("Не заполнено поле адреса MMS."));

    ui.shown.clear();
    model.decoding = true;
    change(page().email, true);
    EXPECT_FALSE(page().email.value());
    EXPECT_TRUE(ui.shown.empty());
}

// Powering a zone highlights its row. Ticking all resets an action time of 45 to 1 and disables
// it. Each output choice for zone 3 calls the check once with that zone's caller text.
TEST_F(WirelessRulesTest, zoneRows) {
    change(zone(9).power, true);
    EXPECT_TRUE(zone(9).row.highlighted());
    change(zone(9).power, false);
    EXPECT_FALSE(zone(9).row.highlighted());

    zone(9).actionTime.set(45);
    change(zone(9).all, true);
    EXPECT_EQ(zone(9).actionTime.value(), 1);
    EXPECT_FALSE(zone(9).actionTime.enabled());
    change(zone(9).all, false);
    EXPECT_TRUE(zone(9).actionTime.enabled());

    change(zone(3).output, 5);
    change(zone(3).output, 8);
    const std::vector<std::pair<int, std::string>> expected = {{5, "Беспроводные датчики (зона3)"},
                                                               {8, "Беспроводные датчики (зона3)"}};
    EXPECT_EQ(checks, expected);
}

}  // namespace
}  // namespace karvelon
