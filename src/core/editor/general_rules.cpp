#include "editor/general_rules.h"

#include "config/conversions.h"
#include "config/cp1251.h"

namespace karvelon {
namespace {

constexpr int kMicrophoneAction = 0;    // RG_Dozvon1 "Включить микрофон"
constexpr int kPhotoToEmailAction = 3;  // RG_Dozvon4 "Выслать фото на e-Mail"
constexpr int kVideoCallAction = 4;     // RG_Dozvon5 "Видеовызов"
constexpr int kFirstLargePhotoSize = 2; // "1280х960" and "1600х1200"

bool phoneIsSet(const TextSetting& phone) { return !NormalisePhone(toCp1251(phone.value())).empty(); }

// "Отправлять SMS/MMS" to all numbers means something only with at least two numbers.
void phoneCountRule(GeneralSettings& g) {
    int set = 0;
    for (const TextSetting& phone : g.phones) set += phoneIsSet(phone) ? 1 : 0;
    const bool enough = set >= 2;
    for (CheckSetting* box : {&g.smsToAll, &g.mmsToAll}) {
        if (!enough) box->set(false);
        box->setEnabled(enough);
    }
}

// Without an address nothing can go out by e-mail.
void emailRule(EditorModel& m) {
    const bool hasAddress = !m.general.email.value().empty();
    for (WiredInputSettings& in : m.wired) {
        if (!hasAddress) in.alarmEmail.set(false);
        in.alarmEmail.setEnabled(hasAddress);
    }
    CheckSetting& photoToEmail = m.general.callActions[kPhotoToEmailAction];
    if (!hasAddress) photoToEmail.set(false);
    photoToEmail.setEnabled(hasAddress);
    // The wireless inputs not on screen are cleared in their records, the one on screen on
    // page 5 (and in its record when it is stored).
    CheckSetting& wirelessEmail = m.wireless.page.email;
    if (!hasAddress) {
        wirelessEmail.set(false);
        for (WirelessInputRecord& r : m.wireless.records) r.email = false;
    }
    wirelessEmail.setEnabled(hasAddress);
}

void photoToEmailRule(EditorModel& m, Ui& ui) {
    CheckSetting& box = m.general.callActions[kPhotoToEmailAction];
    if (!box.value() || !m.general.email.value().empty()) return;
    box.set(false);
    if (!m.decoding) ui.ShowMessage_MY("Не введен адрес E-mail", 0);
}

// The microphone and a video call cannot share the line.
void microphoneRule(GeneralSettings& g) {
    const bool microphone = g.callActions[kMicrophoneAction].value();
    CheckSetting& videoCall = g.callActions[kVideoCallAction];
    if (microphone) videoCall.set(false);
    videoCall.setEnabled(!microphone);
}

void showPasswordsRule(GeneralSettings& g) {
    const bool inClear = g.showPasswords.value();
    g.smsPassword.setMasked(!inClear);
    g.pin.setMasked(!inClear);
}

void serialShootingRule(GeneralSettings& g) { g.serialCount.setEnabled(g.serialShooting.value()); }

void powerControlRule(GeneralSettings& g) { g.useExternalUps.setEnabled(g.controlPower.value()); }

bool isWirelessInput(int n) { return n >= 1 && n <= kWirelessInputCount; }

// Places where a recording would be video. The arming recording is video whenever photo is
// not chosen, as it is written. A wireless input counts as its record says, except the one on
// page 5, which counts as the page shows it: what is typed there is not stored yet. A record
// with both kinds set records photo, as it is written.
int videoUses(const EditorModel& m) {
    int uses = 0;
    for (const WiredInputSettings& in : m.wired) uses += in.alarmSdCard.value() && in.sdVideo.value() ? 1 : 0;
    const GeneralSettings& g = m.general;
    uses += g.recordSdCard.value() && !g.recordPhoto.value() ? 1 : 0;
    const int onScreen = m.wireless.CurrentWirelessInput;
    for (int n = 1; n <= kWirelessInputCount; ++n) {
        if (n == onScreen) continue;
        const WirelessInputRecord& r = m.wireless.records[static_cast<std::size_t>(n - 1)];
        uses += r.sdRecording && r.video && !r.photo ? 1 : 0;
    }
    if (isWirelessInput(onScreen)) {
        const WirelessPageSettings& p = m.wireless.page;
        uses += p.sdRecording.value() && p.video.value() ? 1 : 0;
    }
    return uses;
}

void makeVideoUnavailable(EditorModel& m) {
    m.HighPhotoResolution = 1;
    // No recording uses video now (the size was refused otherwise); a video choice left
    // ticked behind an SD box that is off must not come back when that box is ticked.
    for (WiredInputSettings& in : m.wired) {
        in.sdVideo.set(false);
        in.sdVideo.setEnabled(false);
        in.sdVideoSeconds.setEnabled(false);
    }
    GeneralSettings& g = m.general;
    if (g.recordVideo.value()) g.recordPhoto.set(true);
    g.recordVideo.setEnabled(false);
    g.recordVideoSeconds.setEnabled(false);
    // The same for the wireless inputs, on page 5 and in the stored records.
    WirelessPageSettings& p = m.wireless.page;
    if (p.video.value()) p.photo.set(true);
    p.video.setEnabled(false);
    p.videoLength.setEnabled(false);
    for (WirelessInputRecord& r : m.wireless.records) {
        if (!r.video) continue;
        r.video = false;
        r.photo = true;
    }
}

void makeVideoAvailable(EditorModel& m) {
    m.HighPhotoResolution = 0;
    // An input's video time stays disabled while photo is its choice.
    for (WiredInputSettings& in : m.wired) {
        in.sdVideo.setEnabled(true);
        in.sdVideoSeconds.setEnabled(in.sdVideo.value());
    }
    m.general.recordVideo.setEnabled(true);
    m.general.recordVideoSeconds.setEnabled(true);
    WirelessPageSettings& p = m.wireless.page;
    p.video.setEnabled(true);
    p.videoLength.setEnabled(p.video.value());
}

// The camera cannot record video at the two large photo sizes.
void photoSizeRule(EditorModel& m, Ui& ui) {
    ChoiceSetting& size = m.general.photoSize;
    if (size.index() >= kFirstLargePhotoSize) {
        if (videoUses(m) == 0) {
            makeVideoUnavailable(m);
            return;
        }
        ui.ShowMessage_MY("Запись видео на SD-карту при\r\nзаданном разрешении невозможна.", 0);
        size.set(0);
    }
    makeVideoAvailable(m);
}

}  // namespace

void GeneralRules::reset(EditorModel& m) {
    GeneralSettings& g = m.general;
    for (TextSetting& phone : g.phones) phone.set("+7");
    for (CheckSetting* box :
         {&g.smsToAll, &g.mmsToAll, &g.dailyReport, &g.showPasswords, &g.messagesOnArming, &g.messagesOnDisarming,
          &g.recordSdCard, &g.soundSiren, &g.controlPower, &g.useExternalUps, &g.lifeSignal, &g.serialShooting})
        box->set(false);
    for (CheckSetting& action : g.callActions) action.set(false);
    g.email.set({});
    g.reportTime.set("00:00");
    g.lifeSignalTime.set("00:00");
    g.smsPassword.set("4403");
    g.pin.set({});
    g.controlSms.set(1);  // "Нет"
    g.syncWithPc.set(true);
    g.timeInSms.set(true);
    g.armingInpuls.set(true);
    g.armingSms.set(true);
    g.disarmingSms.set(true);
    g.recordPhoto.set(true);
    g.recordPhotoFrames.set(1);
    g.recordVideoSeconds.set(1);  // the field's lowest value
    g.stateOutput.set(0);
    g.serialCount.set(1);
    g.photoSize.set(0);
    // Follows the photo size: the other pages' rules, which run first, must not see the
    // previous configuration's large size.
    m.HighPhotoResolution = 0;
}

void GeneralRules::applyAll(EditorModel& m, Ui& ui) {
    GeneralSettings& g = m.general;
    phoneCountRule(g);
    emailRule(m);
    photoToEmailRule(m, ui);
    microphoneRule(g);
    showPasswordsRule(g);
    serialShootingRule(g);
    powerControlRule(g);
    photoSizeRule(m, ui);
}

bool GeneralRules::clicked(EditorModel& m, Ui& ui, Setting& s) {
    GeneralSettings& g = m.general;
    for (TextSetting& phone : g.phones)
        if (&s == &phone) {
            phoneCountRule(g);
            return true;
        }
    if (&s == &g.email) {
        emailRule(m);
        return true;
    }
    if (&s == &g.callActions[kPhotoToEmailAction]) {
        photoToEmailRule(m, ui);
        return true;
    }
    if (&s == &g.callActions[kMicrophoneAction]) {
        microphoneRule(g);
        return true;
    }
    if (&s == &g.showPasswords) {
        showPasswordsRule(g);
        return true;
    }
    if (&s == &g.serialShooting) {
        serialShootingRule(g);
        return true;
    }
    if (&s == &g.controlPower) {
        powerControlRule(g);
        return true;
    }
    if (&s == &g.photoSize) {
        photoSizeRule(m, ui);
        return true;
    }
    return false;
}

}  // namespace karvelon
