#pragma once
#include <string>

#include "editor/editor_model.h"

namespace karvelon::test {

// A configuration with every field of the wired input, general and service sections set
// away from its default, and with the settings each rule would leave alone (so that the
// editor's rules, run over it, change nothing). The eight inputs differ from each other, so
// that together they reach every kind of value a field can hold.
inline void fillGoldenConfiguration(EditorModel& m) {
    GeneralSettings& g = m.general;
    const char* phones[] = {"+79160000001", "+79160000002", "+79263334455", "+74951234567",
                            "89031112233",  "+375291234567", "+380501234567", "112"};
    for (int k = 0; k < 8; ++k) g.phones[static_cast<std::size_t>(k)].set(phones[k]);
    g.smsToAll.set(true);
    g.mmsToAll.set(true);
    g.email.set("ohrana.dachi@example.ru");
    g.dailyReport.set(true);
    g.reportTime.set("07:30");
    g.controlSms.set(0);
    g.soundSiren.set(true);
    g.controlPower.set(true);
    g.useExternalUps.set(true);
    g.timeInSms.set(false);
    g.lifeSignal.set(true);
    g.lifeSignalTime.set("21:45");
    g.smsPassword.set("7351");
    g.pin.set("2580");
    g.armingHigh.set(true);
    g.messagesOnArming.set(true);
    g.armingMms.set(true);
    g.messagesOnDisarming.set(true);
    g.disarmingMms.set(true);
    g.recordSdCard.set(true);
    g.recordVideo.set(true);
    g.recordVideoSeconds.set(125);
    for (int k = 0; k < 4; ++k) g.callActions[static_cast<std::size_t>(k)].set(true);  // the microphone excludes video calls
    g.stateOutput.set(1);
    g.serialShooting.set(true);
    g.serialCount.set(4);
    g.photoSize.set(1);

    const char* texts[] = {"Дверь", "Окно на кухне слева", "Гараж", "Датчик протечки",
                           "Подвал #2", "Ворота", "Дым в котельной", "Дым на чердаке"};
    for (int n = 1; n <= 8; ++n) {
        WiredInputSettings& in = m.wiredInput(n);
        in.activate.set(true);
        in.type.set((n - 1) % 4);
        in.smsText.set(texts[n - 1]);
        in.autoStart.set(true);
        in.smokeRequery.set(n == 7 || n == 8);  // a smoke sensor's re-query, and input 7's autostart byte reads back so
        in.control24.set(n == 1 || n == 3);     // 24-hour inputs keep no delays
        if (!in.control24.value()) {
            in.armDelay.set(10 * n);
            in.disarmDelay.set(254 - n);
        }
        in.alarmSms.set(n != 2);
        in.alarmMms.set(n % 2 == 0);
        in.alarmEmail.set(n % 3 == 0);
        in.alarmRing.set(n != 5);
        in.alarmSdCard.set(true);
        if (n % 2 == 1) {
            in.sdPhoto.set(true);
            in.sdPhotoFrames.set(1 + n % 5);
        } else {
            in.sdVideo.set(true);
            in.sdVideoSeconds.set(n == 2 ? 600 : 75 * n);
        }
        for (int j = 1; j <= kOutputCount; ++j) {
            WiredOutputSettings& o = in.outputs[static_cast<std::size_t>(j - 1)];
            const int pattern = (n + j) % 3 + 1;  // 1: timed, 2: always on, 3: timed and instant
            o.use.set(true);
            o.powerAll.set(pattern == 2);
            o.momento.set(pattern == 3 || (pattern == 2 && j % 2 == 0));
            if (pattern == 1 || pattern == 3) o.time.set(n * 30 + j);
        }
    }

    ServiceSettings& s = m.service;
    s.apn.set("internet.golden.example");
    s.mmsc.set("http://mms.golden.example/mmsc");
    s.proxy.set("192.168.210.15:8080");
    s.ussd.set("*102#");
    s.keyWord.set("Остаток");
    s.autoBalance.set(true);
    s.minimalBalance.set("300");

    m.outputControl.output.set(7);
    m.outputControl.time.set(60);
}

}  // namespace karvelon::test
