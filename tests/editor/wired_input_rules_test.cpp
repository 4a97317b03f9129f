/*
 * Tests WiredInputRules, which keep the settings of each wired input consistent with one another.
 * The fixture replaces the output-use check with a recorder of output and caller. It resets the
 * model, applies every rule and drops the calls made so far. Changes go through click, after which
 * a rule may change other settings of the same input, its output rows, its SD and analogue groups,
 * and the TM key night-mode box of the same zone. The tests cover defaults, deactivation, SD photo
 * and video, output rows, 24-hour control, the input type and reapplying after a read.
 */
#include "editor/wired_input_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/scripted_ui.h"

namespace karvelon {
namespace {

using test::ScriptedUi;

class WiredInputRulesTest : public ::testing::Test {
protected:
    // checks is declared before rules, so the recorder's target exists before the rules are built.
    WiredInputRulesTest()
        : rules([this](EditorModel&, Ui&, int output, const std::string& caller) {
              checks.emplace_back(output, caller);
          }) {
        // reset writes the defaults, then applyAll runs each rule so that enabled and visible
        // states match them. This is the start-up order.
        rules.reset(model);
        rules.applyAll(model, ui);
        checks.clear();
    }

    // The user changes a setting; its rule follows.
    void click(CheckSetting& box, bool value) {
        // The value is set first and the rule follows, as on the page. Asserting clicked's result
        // catches a box whose rule is missing.
        box.set(value);
        EXPECT_TRUE(rules.clicked(model, ui, box)) << box.name();
    }

    WiredInputSettings& input(int n) { return model.wiredInput(n); }

    EditorModel model;
    ScriptedUi ui;
    std::vector<std::pair<int, std::string>> checks;  // calls of the output-use check
    WiredInputRules rules;
};

TEST_F(WiredInputRulesTest, defaultsLeaveEveryInputInactiveAndEmpty) {
    // Start from a page that was used, then go back to the defaults.
    WiredInputSettings& in = input(6);
    in.activate.set(true);
    in.type.set(3);
    in.smsText.set("Окно");
    in.armDelay.set(30);
    in.alarmSdCard.set(true);
    in.sdVideo.set(true);
    in.sdVideoSeconds.set(300);
    in.sdPhotoFrames.set(5);
    in.control24.set(true);
    in.outputs[4].use.set(true);
    in.outputs[4].time.set(99);
    in.outputs[4].momento.set(true);
    // Input 6 is moved off its defaults without rules, and reset plus applyAll must bring it back
    // to the same state as every other input.
    rules.reset(model);
    rules.applyAll(model, ui);

    for (const WiredInputSettings& w : model.wired) {
        SCOPED_TRACE(w.number);
        for (const CheckSetting* box : {&w.activate, &w.alarmSdCard, &w.sdPhoto, &w.sdVideo, &w.alarmSms,
                                        &w.alarmMms, &w.alarmEmail, &w.alarmRing, &w.control24, &w.autoStart})
            EXPECT_FALSE(box->value()) << box->name();
        EXPECT_EQ(w.type.index(), 0);
        EXPECT_EQ(w.smsText.value(), "");
        EXPECT_EQ(w.armDelay.value(), 0);
        EXPECT_EQ(w.disarmDelay.value(), 0);
        // Not every default is zero: one photo frame and five seconds of video, with the label
        // built from those seconds.
        EXPECT_EQ(w.sdPhotoFrames.value(), 1);
        EXPECT_EQ(w.sdVideoSeconds.value(), 5);
        EXPECT_EQ(w.sdVideoLabel.value(), "0м 5с");
        EXPECT_FALSE(w.panel.enabled());
        EXPECT_FALSE(w.panel.highlighted());
        EXPECT_FALSE(w.sdPanel.enabled());
        for (const WiredOutputSettings& o : w.outputs) {
            EXPECT_FALSE(o.use.value());
            EXPECT_FALSE(o.powerAll.value());
            EXPECT_FALSE(o.momento.value());
            EXPECT_EQ(o.time.value(), 1);
            EXPECT_FALSE(o.time.enabled());
            EXPECT_FALSE(o.powerAll.enabled());
        }
    }
    // The analogue group is hidden after the reset, although the type had been set to 3 before it.
    EXPECT_FALSE(input(6).analogGroup.visible());
}

TEST_F(WiredInputRulesTest, deactivatingClearsTheInputAndReactivatingDoesNotRestoreIt) {
    WiredInputSettings& in = input(4);
    click(in.activate, true);
    in.smsText.set("Склад");
    in.armDelay.set(20);
    in.disarmDelay.set(15);
    for (CheckSetting* box : {&in.control24, &in.autoStart, &in.alarmSms, &in.alarmMms, &in.alarmEmail,
                              &in.alarmRing})
        box->set(true);
    click(in.alarmSdCard, true);
    for (WiredOutputSettings& o : in.outputs) {
        click(o.use, true);
        click(o.powerAll, true);
        o.momento.set(true);
    }

    // Deactivating clears alarmSdCard as well, and that box's own rule then disables the SD panel.
    click(in.activate, false);
    EXPECT_FALSE(in.panel.enabled());
    EXPECT_FALSE(in.panel.highlighted());
    EXPECT_FALSE(in.sdPanel.enabled()) << "the SD box's own rule followed";

    // Reactivating only re-enables and highlights the panel. Every value cleared by deactivation
    // stays cleared, on each output row too.
    click(in.activate, true);
    EXPECT_TRUE(in.panel.enabled());
    EXPECT_TRUE(in.panel.highlighted());
    EXPECT_EQ(in.smsText.value(), "");
    EXPECT_EQ(in.armDelay.value(), 0);
    EXPECT_EQ(in.disarmDelay.value(), 0);
    for (const CheckSetting* box : {&in.control24, &in.autoStart, &in.alarmSms, &in.alarmMms, &in.alarmEmail,
                                    &in.alarmRing, &in.alarmSdCard})
        EXPECT_FALSE(box->value()) << box->name();
    for (const WiredOutputSettings& o : in.outputs) {
        EXPECT_FALSE(o.use.value()) << o.use.name();
        EXPECT_FALSE(o.powerAll.value()) << o.powerAll.name();
        EXPECT_FALSE(o.momento.value()) << o.momento.name();
        EXPECT_FALSE(o.time.enabled()) << o.time.name();
    }
    // Input 3 shows the clearing is limited to the input that was clicked.
    EXPECT_TRUE(input(3).smsText.value().empty() && !input(3).activate.value()) << "other inputs untouched";
}

TEST_F(WiredInputRulesTest, largePhotosMakeVideoUnavailableWhenSdRecordingIsTicked) {
    WiredInputSettings& in = input(2);
    click(in.activate, true);
    in.sdVideo.set(true);
    in.sdVideoSeconds.set(300);
    // With HighPhotoResolution at 1, ticking SD recording unticks and disables video. It also
    // returns the video seconds to 5 and the label to match.
    model.HighPhotoResolution = 1;

    click(in.alarmSdCard, true);
    EXPECT_TRUE(in.sdPanel.enabled());
    EXPECT_TRUE(in.sdPanel.highlighted());
    EXPECT_FALSE(in.sdVideo.value());
    EXPECT_FALSE(in.sdVideo.enabled());
    EXPECT_FALSE(in.sdVideoSeconds.enabled());
    EXPECT_EQ(in.sdVideoSeconds.value(), 5);
    EXPECT_EQ(in.sdVideoLabel.value(), "0м 5с");

    // Photo still enables its frame count while the video seconds stay disabled.
    click(in.sdPhoto, true);
    EXPECT_TRUE(in.sdPhotoFrames.enabled());
    EXPECT_FALSE(in.sdVideoSeconds.enabled());
}

// The activate rule applies the same video lock, so an input activated with high resolution
// already on loses its video tick.
TEST_F(WiredInputRulesTest, largePhotosMakeVideoUnavailableWhenTheInputIsActivated) {
    WiredInputSettings& in = input(5);
    in.sdVideo.set(true);
    model.HighPhotoResolution = 1;
    click(in.activate, true);
    EXPECT_FALSE(in.sdVideo.value());
    EXPECT_FALSE(in.sdVideo.enabled());
    EXPECT_FALSE(in.sdVideoSeconds.enabled());
}

TEST_F(WiredInputRulesTest, photoOrVideoEnablesOnlyItsOwnCount) {
    WiredInputSettings& in = input(1);
    click(in.activate, true);
    click(in.alarmSdCard, true);
    click(in.sdVideo, true);
    EXPECT_TRUE(in.sdVideoSeconds.enabled());
    EXPECT_FALSE(in.sdPhotoFrames.enabled());
    // Ticking photo after video moves the enabled count from the seconds to the frames.
    click(in.sdPhoto, true);
    EXPECT_FALSE(in.sdVideoSeconds.enabled());
    EXPECT_TRUE(in.sdPhotoFrames.enabled());
    // Unticking SD recording disables the whole SD panel and removes its highlight.
    click(in.alarmSdCard, false);
    EXPECT_FALSE(in.sdPanel.enabled());
    EXPECT_FALSE(in.sdPanel.highlighted());
}

TEST_F(WiredInputRulesTest, videoTimeIsLabelledInMinutesAndSeconds) {
    // The label is seconds / 60 in minutes and seconds % 60 in seconds: 125 gives 2 and 5, and 600
    // gives 10 and 0.
    const std::pair<int, const char*> cases[] = {{125, "2м 5с"}, {600, "10м 0с"}, {5, "0м 5с"}, {60, "1м 0с"}};
    for (const auto& [seconds, label] : cases) {
        input(3).sdVideoSeconds.set(seconds);
        EXPECT_TRUE(rules.clicked(model, ui, input(3).sdVideoSeconds));
        EXPECT_EQ(input(3).sdVideoLabel.value(), label) << seconds;
    }
}

TEST_F(WiredInputRulesTest, outputBoxEnablesItsTimeUnlessAlwaysOn) {
    WiredInputSettings& in = input(1);
    click(in.activate, true);
    WiredOutputSettings& o = in.outputs[2];

    click(o.use, true);
    EXPECT_TRUE(o.time.enabled());
    EXPECT_TRUE(o.powerAll.enabled());
    EXPECT_TRUE(o.momento.enabled());

    // powerAll keeps the output on for the whole alarm, so it disables time. Time is enabled only
    // while use is ticked and powerAll is not.
    click(o.powerAll, true);
    EXPECT_FALSE(o.time.enabled());
    // Unticking use disables powerAll and momento but keeps powerAll ticked, so ticking use again
    // still leaves time disabled.
    click(o.use, false);
    EXPECT_FALSE(o.powerAll.enabled());
    EXPECT_FALSE(o.momento.enabled());
    click(o.use, true);
    EXPECT_FALSE(o.time.enabled()) << "still on for the whole alarm";
    click(o.powerAll, false);
    EXPECT_TRUE(o.time.enabled());
    // With use off, time stays disabled even after powerAll is unticked.
    click(o.use, false);
    click(o.powerAll, false);
    EXPECT_FALSE(o.time.enabled()) << "no time without the output";
}

TEST_F(WiredInputRulesTest, outputBoxesCallTheOutputUseCheckExceptTheSiren) {
    WiredInputSettings& in = input(2);
    click(in.activate, true);
    checks.clear();
    click(in.outputs[2].use, true);
    click(in.outputs[2].use, false);
    click(in.outputs[6].use, true);  // siren
    click(in.outputs[7].use, true);  // relay
    // Each change of a use box calls the check with the 1-based output number. Unticking passes an
    // empty caller, and the siren, output 7, makes no call at all.
    const std::vector<std::pair<int, std::string>> expected = {{3, "Вход2"}, {3, ""}, {8, "Вход2"}};
    EXPECT_EQ(checks, expected);
}

TEST_F(WiredInputRulesTest, control24DisablesAndClearsTheDelays) {
    WiredInputSettings& in = input(7);
    click(in.activate, true);
    in.armDelay.set(40);
    in.disarmDelay.set(12);
    // 24-hour control sets both delays to 0 and disables them. Unticking it enables them again.
    click(in.control24, true);
    EXPECT_EQ(in.armDelay.value(), 0);
    EXPECT_EQ(in.disarmDelay.value(), 0);
    EXPECT_FALSE(in.armDelay.enabled());
    EXPECT_FALSE(in.disarmDelay.enabled());
    click(in.control24, false);
    EXPECT_TRUE(in.armDelay.enabled());
    EXPECT_TRUE(in.disarmDelay.enabled());
}

TEST_F(WiredInputRulesTest, reapplyingRulesKeepsWhatWasLoaded) {
    // As a read leaves an input: 24-hour control with delays, a smoke sensor without re-query.
    WiredInputSettings& in = input(8);
    in.activate.set(true);
    in.type.set(3);
    in.smokeRequery.set(false);
    in.control24.set(true);
    in.armDelay.set(25);
    // applyAll keeps loaded values, unlike a click: smokeRequery stays off and the arm delay stays
    // at 25, while only enabled states are set.
    rules.applyAll(model, ui);
    EXPECT_FALSE(in.smokeRequery.value());
    EXPECT_TRUE(in.smokeRequery.enabled());
    EXPECT_EQ(in.armDelay.value(), 25);
    EXPECT_FALSE(in.armDelay.enabled());
}

TEST_F(WiredInputRulesTest, smokeSensorTypeStartsWithRequery) {
    WiredInputSettings& in = input(7);
    click(in.activate, true);
    in.type.set(3);
    // Clicking type 3 turns smokeRequery on and enables it. The output use boxes stay enabled.
    EXPECT_TRUE(rules.clicked(model, ui, in.type));
    EXPECT_TRUE(in.smokeRequery.value());
    EXPECT_TRUE(in.smokeRequery.enabled());
    for (const WiredOutputSettings& o : in.outputs) EXPECT_TRUE(o.use.enabled());

    in.outputs[0].use.set(true);
    checks.clear();
    // Changing the type also re-runs each output row's rule. Output 1's time becomes enabled, and
    // its ticked box calls the check with output 1 and the input's name.
    in.type.set(1);
    EXPECT_TRUE(rules.clicked(model, ui, in.type));
    EXPECT_FALSE(in.smokeRequery.enabled());
    EXPECT_TRUE(in.outputs[0].time.enabled()) << "the output boxes re-applied their rules";
    EXPECT_EQ(checks.front(), std::make_pair(1, std::string("Вход7")));
}

TEST_F(WiredInputRulesTest, analogueTypeShowsItsGroupWithTheLevelReset) {
    WiredInputSettings& in = input(1);
    in.analogLevel.set(2);
    in.type.set(3);
    // Type 3 also shows the analogue group and puts the level list back to its first item. Type 0
    // hides the group.
    EXPECT_TRUE(rules.clicked(model, ui, in.type));
    EXPECT_TRUE(in.analogGroup.visible());
    EXPECT_EQ(in.analogLevel.index(), 0);
    in.type.set(0);
    EXPECT_TRUE(rules.clicked(model, ui, in.type));
    EXPECT_FALSE(in.analogGroup.visible());
}

TEST_F(WiredInputRulesTest, nightModeBoxFollowsActivation) {
    // The night-mode box of zone 4 follows wired input 4. Deactivating unticks and disables it,
    // and activating enables it again.
    CheckSetting& night = model.tmKeys.wiredZone(4);
    night.set(true);
    click(input(4).activate, false);
    EXPECT_FALSE(night.value());
    EXPECT_FALSE(night.enabled());
    click(input(4).activate, true);
    EXPECT_TRUE(night.enabled());
}

// clicked returns false for a setting of the general page and also for autoStart, which has no
// rule of its own.
TEST_F(WiredInputRulesTest, settingsOfOtherPagesAreNotItsConcern) {
    EXPECT_FALSE(rules.clicked(model, ui, model.general.email));
    EXPECT_FALSE(rules.clicked(model, ui, input(1).autoStart));
}

}  // namespace
}  // namespace karvelon
