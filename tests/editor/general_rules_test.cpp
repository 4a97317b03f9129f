/*
 * Exercises the general page's editor rules. A GeneralRules object is added to an EditorRules
 * bound to one EditorModel and a ScriptedUi; settings are set as a person would set them, and the
 * rule for the changed setting is fired by name. The checks then read values and enabled and
 * masked states across the general page, the wired inputs, and the wireless page and records,
 * along with the messages recorded. The tests cover reset to defaults, phone counts, the e-mail
 * address, photo size against video recording, and reapplying during a decode.
 */
#include "editor/general_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/scripted_ui.h"

namespace karvelon {
namespace {

using test::ScriptedUi;

// This message is expected whenever a large photo size is refused. It contains a CR LF line break
// and must match exactly.
const char* const kVideoRefused = "Запись видео на SD-карту при\r\nзаданном разрешении невозможна.";

class GeneralRulesTest : public ::testing::Test {
protected:
    // rules is built from model and ui, which are declared before it and therefore constructed
    // first. Reordering the members would hand it objects not yet constructed.
    GeneralRulesTest() : rules(model, ui) { rules.add(std::make_unique<GeneralRules>()); }

    GeneralSettings& g() { return model.general; }

    // A person changes a setting: its value, then its rule.
    template <class S, class V>
    void change(S& setting, V value) {
        // The value is set first, so the rule fired by name sees the new value.
        setting.set(value);
        rules.clicked(setting.name());
    }

    EditorModel model;
    ScriptedUi ui;
    EditorRules rules;
};

TEST_F(GeneralRulesTest, defaultsOfThePage) {
    g().phones[3].set("+79161234567");
    g().smsPassword.set("1");
    g().pin.set("9999");
    g().timeInSms.set(false);
    g().syncWithPc.set(false);
    g().controlSms.set(0);
    g().reportTime.set("12:00");
    g().armingHigh.set(true);
    g().armingMms.set(true);
    g().recordVideo.set(true);
    g().recordPhotoFrames.set(7);
    g().stateOutput.set(1);
    g().serialShooting.set(true);
    g().serialCount.set(5);
    g().photoSize.set(3);
    for (CheckSetting& a : g().callActions) a.set(true);
    g().mmsToAll.set(true);
    // Every value above is moved away from its default, so the reset has something to undo.
    model.HighPhotoResolution = 1;

    // INTERFACE_Null resets the page to defaults and then applies the rules over them.
    rules.INTERFACE_Null();

    for (const TextSetting& phone : g().phones) EXPECT_EQ(phone.value(), "+7");
    EXPECT_EQ(g().smsPassword.value(), "4403");
    EXPECT_EQ(g().pin.value(), "");
    EXPECT_EQ(g().email.value(), "");
    EXPECT_EQ(g().reportTime.value(), "00:00");
    EXPECT_EQ(g().lifeSignalTime.value(), "00:00");
    EXPECT_TRUE(g().timeInSms.value());
    EXPECT_TRUE(g().syncWithPc.value());
    EXPECT_EQ(g().controlSms.index(), 1);
    EXPECT_TRUE(g().armingInpuls.value());
    EXPECT_TRUE(g().armingSms.value());
    EXPECT_TRUE(g().disarmingSms.value());
    EXPECT_TRUE(g().recordPhoto.value());
    EXPECT_EQ(g().recordPhotoFrames.value(), 1);
    EXPECT_EQ(g().stateOutput.index(), 0);
    EXPECT_FALSE(g().serialShooting.value());
    EXPECT_EQ(g().serialCount.value(), 1);
    EXPECT_EQ(g().photoSize.index(), 0);
    EXPECT_EQ(model.HighPhotoResolution, 0);
    for (const CheckSetting& a : g().callActions) EXPECT_FALSE(a.value()) << a.name();
    EXPECT_FALSE(g().mmsToAll.value());
    // And the rules over the defaults: one number, no address, nothing to show in clear.
    EXPECT_FALSE(g().smsToAll.enabled());
    EXPECT_FALSE(g().callActions[3].enabled());
    EXPECT_TRUE(g().smsPassword.masked());
    EXPECT_FALSE(g().serialCount.enabled());
    EXPECT_FALSE(g().useExternalUps.enabled());
    EXPECT_TRUE(ui.shown.empty()) << ui.transcript();
}

struct PhoneCountCase {
    const char* name;
    std::vector<std::string> numbers;  // the first numbers; the rest stay "+7"
    bool enabled;
};

class PhoneCount : public GeneralRulesTest, public ::testing::WithParamInterface<PhoneCountCase> {};

TEST_P(PhoneCount, sendingToAllNeedsTwoNumbers) {
    const PhoneCountCase& c = GetParam();
    for (std::size_t i = 0; i < c.numbers.size(); ++i) g().phones[i].set(c.numbers[i]);
    g().smsToAll.set(true);
    g().mmsToAll.set(true);
    // Firing a phone field's rule recounts the numbers. Only real numbers count: "+7", " +7 ",
    // "+", "12" and empty fields do not.
    rules.clicked("ME_tel1");
    EXPECT_EQ(g().smsToAll.enabled(), c.enabled);
    EXPECT_EQ(g().mmsToAll.enabled(), c.enabled);
    EXPECT_EQ(g().smsToAll.value(), c.enabled) << "unticked when too few";
    EXPECT_EQ(g().mmsToAll.value(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, PhoneCount,
    ::testing::Values(PhoneCountCase{"none", {}, false},
                      PhoneCountCase{"one", {"+79161234567"}, false},
                      PhoneCountCase{"oneAndPlaceholders", {"+79161234567", " +7 ", "+", "12", ""}, false},
                      PhoneCountCase{"two", {"+79161234567", "+79167654321"}, true},
                      PhoneCountCase{"twoApart", {"+7", "+79161234567", "+7", "+79167654321"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneralRulesTest, emailAddressGovernsEveryEmailBox) {
    // A non-empty address enables the e-mail box of every wired input and the fourth call action.
    // Clearing the address disables and unticks all of them.
    change(g().email, std::string("a@b.ru"));
    for (WiredInputSettings& in : model.wired) {
        EXPECT_TRUE(in.alarmEmail.enabled());
        in.alarmEmail.set(true);
    }
    EXPECT_TRUE(g().callActions[3].enabled());
    g().callActions[3].set(true);

    change(g().email, std::string());
    for (const WiredInputSettings& in : model.wired) {
        EXPECT_FALSE(in.alarmEmail.enabled()) << in.number;
        EXPECT_FALSE(in.alarmEmail.value()) << in.number;
    }
    EXPECT_FALSE(g().callActions[3].enabled());
    EXPECT_FALSE(g().callActions[3].value());
}

TEST_F(GeneralRulesTest, withoutAnAddressNoWirelessInputSendsEmail) {
    change(g().email, std::string("a@b.ru"));
    WirelessPageSettings& page = model.wireless.page;
    EXPECT_TRUE(page.email.enabled());
    page.email.set(true);
    for (int n : {1, 9, 16}) model.wireless.record(n).email = true;

    // Clearing the address also unticks e-mail on the wireless page and in every stored record.
    change(g().email, std::string());
    EXPECT_FALSE(page.email.enabled());
    EXPECT_FALSE(page.email.value());
    for (const WirelessInputRecord& r : model.wireless.records) EXPECT_FALSE(r.email);

    change(g().email, std::string("c@d.ru"));
    EXPECT_TRUE(page.email.enabled());
}

TEST_F(GeneralRulesTest, photoToEmailWithoutAddressIsUntickedWithAMessage) {
    // Ticking the fourth call action without an address is undone at once, and a message is shown.
    change(g().callActions[3], true);
    EXPECT_FALSE(g().callActions[3].value());
    EXPECT_TRUE(ui.saw("Не введен адрес E-mail"));

    ui.shown.clear();
    // While a configuration is decoded, the box is still unticked but no message is shown.
    model.decoding = true;
    change(g().callActions[3], true);
    EXPECT_FALSE(g().callActions[3].value());
    EXPECT_TRUE(ui.shown.empty()) << "quiet while a configuration is decoded";

    model.decoding = false;
    g().email.set("a@b.ru");
    change(g().callActions[3], true);
    EXPECT_TRUE(g().callActions[3].value());
}

TEST_F(GeneralRulesTest, microphoneExcludesTheVideoCall) {
    g().callActions[4].set(true);
    // Ticking the first call action unticks and disables the fifth; unticking it enables the fifth
    // again.
    change(g().callActions[0], true);
    EXPECT_FALSE(g().callActions[4].value());
    EXPECT_FALSE(g().callActions[4].enabled());
    change(g().callActions[0], false);
    EXPECT_TRUE(g().callActions[4].enabled());
}

TEST_F(GeneralRulesTest, boxesThatEnableOthers) {
    // Show passwords unmasks both the SMS password and the PIN.
    change(g().showPasswords, true);
    EXPECT_FALSE(g().smsPassword.masked());
    EXPECT_FALSE(g().pin.masked());
    change(g().showPasswords, false);
    EXPECT_TRUE(g().smsPassword.masked());
    EXPECT_TRUE(g().pin.masked());

    change(g().serialShooting, true);
    EXPECT_TRUE(g().serialCount.enabled());
    change(g().serialShooting, false);
    EXPECT_FALSE(g().serialCount.enabled());

    change(g().controlPower, true);
    EXPECT_TRUE(g().useExternalUps.enabled());
    change(g().controlPower, false);
    EXPECT_FALSE(g().useExternalUps.enabled());
}

TEST_F(GeneralRulesTest, largePhotoSizeIsRefusedWhileAnInputRecordsVideo) {
    WiredInputSettings& in2 = model.wiredInput(2);
    in2.activate.set(true);
    in2.alarmSdCard.set(true);
    in2.sdVideo.set(true);
    // Index 2 is a large size. An active wired input recording video to SD makes the rule show the
    // message and put the size back to 0, leaving the input's video choice as it was.
    change(g().photoSize, 2);
    EXPECT_TRUE(ui.saw(kVideoRefused));
    EXPECT_EQ(g().photoSize.index(), 0);
    EXPECT_EQ(model.HighPhotoResolution, 0);
    EXPECT_TRUE(in2.sdVideo.value());
    EXPECT_TRUE(in2.sdVideo.enabled());
}

TEST_F(GeneralRulesTest, largePhotoSizeIsRefusedWhileAWirelessInputRecordsVideo) {
    WirelessInputRecord& r = model.wireless.record(11);
    r.active = true;
    r.sdRecording = true;
    r.photo = false;
    r.video = true;
    // The same refusal applies to an active wireless record with SD recording and video but no
    // photo.
    change(g().photoSize, 2);
    EXPECT_TRUE(ui.saw(kVideoRefused));
    EXPECT_EQ(g().photoSize.index(), 0);
    EXPECT_TRUE(r.video);

    // A record with both kinds set records photo; without SD it records nothing.
    ui.shown.clear();
    // With photo also set, the record counts as photo, and record 12 records nothing without SD.
    // So size 3 is accepted and HighPhotoResolution becomes 1.
    r.photo = true;
    model.wireless.record(12).video = true;
    change(g().photoSize, 3);
    EXPECT_FALSE(ui.saw(kVideoRefused)) << ui.transcript();
    EXPECT_EQ(model.HighPhotoResolution, 1);
}

TEST_F(GeneralRulesTest, theWirelessInputOnPageFiveCountsAsThePageShowsIt) {
    WirelessPageSettings& page = model.wireless.page;
    // The input shown on the wireless page is judged by the page's boxes, not by its stored
    // record.
    model.wireless.CurrentWirelessInput = 4;
    page.active.set(true);
    page.sdRecording.set(true);
    page.video.set(true);  // ticked on the page, not stored yet
    change(g().photoSize, 2);
    EXPECT_TRUE(ui.saw(kVideoRefused));
    EXPECT_EQ(g().photoSize.index(), 0);

    // Its stored record, still recording video, is not what counts while it is on screen.
    ui.shown.clear();
    WirelessInputRecord& r = model.wireless.record(4);
    r.sdRecording = true;
    r.video = true;
    r.photo = false;
    // Ticking photo on the page outweighs stored record 4, which is still set to video.
    page.photo.set(true);
    change(g().photoSize, 2);
    EXPECT_FALSE(ui.saw(kVideoRefused)) << ui.transcript();
}

TEST_F(GeneralRulesTest, largePhotoSizeTakesVideoFromPageFiveAndTheRecords) {
    WirelessPageSettings& page = model.wireless.page;
    page.video.set(true);  // behind an SD box that is off
    model.wireless.record(7).video = true;
    model.wireless.record(7).photo = false;
    // Once the large size is accepted, video is disabled on the page, and every stored record
    // switches from video to photo.
    change(g().photoSize, 3);
    EXPECT_EQ(model.HighPhotoResolution, 1);
    EXPECT_FALSE(page.video.enabled());
    EXPECT_FALSE(page.videoLength.enabled());
    EXPECT_TRUE(page.photo.value());
    EXPECT_FALSE(model.wireless.record(7).video);
    EXPECT_TRUE(model.wireless.record(7).photo);

    // Going back to a small size re-enables the video box. The length stays disabled, because
    // photo is now chosen.
    change(g().photoSize, 0);
    EXPECT_EQ(model.HighPhotoResolution, 0);
    EXPECT_TRUE(page.video.enabled());
    EXPECT_FALSE(page.videoLength.enabled()) << "photo is the page's choice";
}

TEST_F(GeneralRulesTest, largePhotoSizeIsRefusedWhileArmingRecordsVideo) {
    // SD recording with video on arming counts as a recording that uses video, so size 3 is
    // refused.
    g().recordSdCard.set(true);
    g().recordVideo.set(true);
    change(g().photoSize, 3);
    EXPECT_TRUE(ui.saw(kVideoRefused));
    EXPECT_EQ(g().photoSize.index(), 0);
}

TEST_F(GeneralRulesTest, largePhotoSizeMakesVideoUnavailableUntilASmallOne) {
    // Video chosen behind SD boxes that are off: no recording uses it.
    model.wiredInput(5).sdVideo.set(true);
    g().recordVideo.set(true);
    change(g().photoSize, 3);
    EXPECT_FALSE(ui.saw(kVideoRefused)) << ui.transcript();
    EXPECT_EQ(model.HighPhotoResolution, 1);
    for (const WiredInputSettings& in : model.wired) {
        EXPECT_FALSE(in.sdVideo.enabled()) << in.number;
        EXPECT_FALSE(in.sdVideoSeconds.enabled()) << in.number;
        EXPECT_FALSE(in.sdVideo.value()) << in.number;
    }
    EXPECT_FALSE(g().recordVideo.enabled());
    EXPECT_FALSE(g().recordVideoSeconds.enabled());
    EXPECT_TRUE(g().recordPhoto.value()) << "ticking SD recording later must not give video";

    model.wiredInput(1).sdVideo.set(true);  // as an input page would after the change below
    // Size 1 is small. Video boxes come back on every wired input, but a seconds box comes back
    // only where video is chosen.
    change(g().photoSize, 1);
    EXPECT_EQ(model.HighPhotoResolution, 0);
    for (const WiredInputSettings& in : model.wired) EXPECT_TRUE(in.sdVideo.enabled()) << in.number;
    EXPECT_TRUE(model.wiredInput(1).sdVideoSeconds.enabled());
    EXPECT_FALSE(model.wiredInput(2).sdVideoSeconds.enabled()) << "input 2 has not chosen video";
    EXPECT_TRUE(g().recordVideo.enabled());
    EXPECT_TRUE(g().recordVideoSeconds.enabled());
}

TEST_F(GeneralRulesTest, reapplyingAfterADecodeIsQuietAndKeepsValues) {
    g().email.set("a@b.ru");
    g().callActions[3].set(true);
    g().phones[0].set("+79161234567");
    g().phones[1].set("+79167654321");
    g().smsToAll.set(true);
    g().photoSize.set(2);
    // With decoding set, INIT_INTERFACE keeps the loaded values and shows nothing, yet it still
    // derives HighPhotoResolution 1 from size 2.
    model.decoding = true;
    rules.INIT_INTERFACE();
    EXPECT_TRUE(g().callActions[3].value());
    EXPECT_TRUE(g().smsToAll.value());
    EXPECT_EQ(model.HighPhotoResolution, 1);
    EXPECT_TRUE(ui.shown.empty()) << ui.transcript();
}

}  // namespace
}  // namespace karvelon
