#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "config/conversions.h"
#include "config/cp1251.h"
#include "editor/editor_model.h"

namespace karvelon::test {

// The zone rows of page 3 have no place in the image: only a configuration file carries
// them, and no save writes them. The golden configuration's rows, zone k = 0..15.
struct GoldenZone {
    bool mms;
    const char* name;
    int output;  // 0 "нет", 1..6, 7 the siren, 8 the relay
    int time;
};
inline const std::array<GoldenZone, 16>& goldenZones() {
    static const std::array<GoldenZone, 16> zones{{
        {false, "Прихожая", 1, 10},  {true, "Кухня", 2, 20},       {false, "Окно спальни", 3, 30},
        {true, "Балкон", 4, 40},     {false, "Гараж", 5, 50},      {true, "Подвал", 6, 60},
        {false, "Чердак", 7, 70},    {true, "Ворота", 8, 80},      {false, "Калитка", 0, 90},
        {true, "Баня", 1, 100},      {false, "Теплица", 2, 110},   {true, "Сарай", 3, 120},
        {false, "Беседка", 4, 130},  {true, "Котельная", 5, 140}, {false, "Мастерская", 6, 150},
        {true, "Двор у дома", 8, 250},
    }};
    return zones;
}

// The rows as the lines of a configuration file (the address part of a line is not read
// back, so it carries none): ids 902 + 4k (message type), 903 + 4k (name), 904 + 4k
// (output), 905 + 4k (action time).
inline Bytes goldenZoneLines() {
    Bytes text;
    auto line = [&text](char sign, int id, std::uint8_t value) {
        text += sign + std::to_string(id) + ";@WRBF 0X0000 0X" + BytesToHex(Bytes(1, static_cast<char>(value))) + "\r\n";
    };
    for (int k = 0; k < 16; ++k) {
        const GoldenZone& z = goldenZones()[static_cast<std::size_t>(k)];
        const int id = 902 + 4 * k;
        line('-', id, z.mms ? 1 : 0);
        for (char c : toCp1251(z.name) + '\0') line('+', id + 1, static_cast<std::uint8_t>(c));
        line('-', id + 2, static_cast<std::uint8_t>(z.output));
        line('-', id + 3, static_cast<std::uint8_t>(z.time));
    }
    return text;
}

// Six bytes of wireless sensor code slot `slot` (1..10) of input z: every slot of every input
// bound, each code different, with a 0x00 byte inside (a read must not end the code there);
// slot 1 holds a sensor of the family whose code ends in 0x39 0x39.
inline Bytes goldenSensorCode(int z, int slot) {
    const auto b = [](int v) { return static_cast<char>(v & 0xFF); };
    if (slot == 1) return Bytes{b(0x1B), b(0x40 + z), b(0x00), b(0xC7), b(0x39), b(0x39)};
    return Bytes{b(0x10 + z), b(slot), b(0x00), b(0xFF), b(z * slot * 7), b(0xA0 + slot)};
}

// Eight bytes of TM key k's code: key 3 as in the device's documentation, the others each
// different, some with 0x00 bytes at the end (a read takes exactly eight bytes).
inline std::string goldenKeyCode(int k) {
    if (k == 3) return "01A2B3C4D5E6F708";
    const auto b = [](int v) { return static_cast<char>(v & 0xFF); };
    return BytesToHex(Bytes{b(0x01), b(0x10 * k), b(0xFF - k), b(k), b(0x5A), b(k * 17), b(k % 2 ? 0 : 0x80), b(0x00)});
}

// A configuration with every field of every section set away from its default (all sixteen
// wireless inputs in use with every sensor slot bound, six thermo sensors, fifteen keys), and
// with the settings each rule would leave alone (so that the editor's rules, run over it,
// change nothing). Repeated records differ from each other, so that together they reach
// every kind of value a field can hold. Texts include "я", the letter whose byte is 0xFF.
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

    const char* sensorNames[] = {"Котел", "Спальня", "Теплица у забора N3", "Погреб", "Баня", "Детская на 2 этаже"};
    const char* sensorCodes[] = {"28FF4A1B00000012", "28AA00000000FF00", "2801020304050607",
                                 "28FFFFFFFFFFFF01", "10A1B2C3D4E5F600", "28C0FFEE00BADA55"};
    const int alarmMin[] = {-55, -10, 0, 5, 18, 30};
    const int alarmMax[] = {125, 40, 35, 60, 90, 45};
    const int outputItem[] = {2, 7, 5, -1, 6, 0};  // sensor 4: no output chosen
    const int economy[] = {-20, 12, 15, 3, 60, 16};
    const int comfort[] = {22, 24, 28, 6, 80, 25};
    for (int k = 1; k <= 6; ++k) {
        ThermoSensorSettings& t = m.thermoSensor(k);
        const auto i = static_cast<std::size_t>(k - 1);
        t.on.set(true);
        t.overview.set(true);  // the overview box follows "включен"
        t.name.set(sensorNames[i]);
        t.code.set(sensorCodes[i]);
        t.alarmMin.set(alarmMin[i]);
        t.alarmMax.set(alarmMax[i]);
        t.control.set(k != 4 && k != 6);
        t.autoControl.set(k == 1 || k == 3);
        if (outputItem[i] < 0)
            t.output.clear();
        else
            t.output.set(outputItem[i]);
        t.economy.set(economy[i]);
        t.comfort.set(comfort[i]);
    }

    const char* wirelessTexts[] = {"Дверь балкона",       "Окно 1",  "Датчик дыма кухня", "Движение холл",
                                   "я",                   "Гараж",   "Двадцать символов!!!", "Протечка",
                                   "Окно спальни",        "Сарай",   "Калитка",           "Теплица",
                                   "Подвал",              "Чердак",  "Баня-сауна",      "Ворота"};
    WirelessSettings& w = m.wireless;
    for (int z = 1; z <= kWirelessInputCount; ++z) {
        WirelessInputRecord& r = w.record(z);
        r.active = true;
        r.smsText = wirelessTexts[z - 1];
        r.control24 = z == 3 || z == 11;
        r.entryDelay = r.control24 ? 0 : 3 * z;
        r.exitDelay = r.control24 ? 0 : 254 - z;
        r.sms = z % 2 == 1;
        r.mms = z % 3 == 0;
        r.email = z % 4 == 1;
        r.call = z % 2 == 0;
        r.sdRecording = true;
        r.photo = z % 2 == 1;
        r.video = !r.photo;
        if (r.photo) r.photoFrames = 1 + z % 5;
        if (r.video) r.videoLength = z == 2 ? 600 : z == 4 ? 5 : 5 * (z * 7 % 119 + 1);  // whole units of 5 s
        for (int j = 1; j <= kOutputCount; ++j) {
            WirelessOutput& o = r.outputs[static_cast<std::size_t>(j - 1)];
            o.on = true;
            o.alwaysOn = (z + j) % 3 == 0;
            o.time = o.alwaysOn ? 1 : (z * 13 + j * 7) % 250 + 1;
            o.momentary = (z + j) % 4 == 0;
        }
        for (int slot = 1; slot <= kSensorCodeSlots; ++slot) {
            SensorCodeSlot& code = r.codes[static_cast<std::size_t>(slot - 1)];
            code.bytes = goldenSensorCode(z, slot);
            code.text = BytesToHex(code.bytes);
        }
    }
    // What the rules show for inputs in use: each zone row follows its input, and page 5's
    // "Активировать" is left ticked by the last input the rules marked.
    for (ZoneSettings& zone : w.zones) zone.power.set(true);
    w.page.active.set(true);
    for (int k = 0; k < 16; ++k) {
        const GoldenZone& row = goldenZones()[static_cast<std::size_t>(k)];
        ZoneSettings& zone = w.zone(k);
        zone.typeMms.set(row.mms);
        zone.typeSms.set(!row.mms);
        zone.name.set(row.name);
        zone.output.set(row.output);
        zone.actionTime.set(row.time);
    }

    TmKeysSettings& keys = m.tmKeys;
    const char* keyNames[] = {"Хозяин", "Хозяйка", "Dver", "Илья",   "Гость",  "Охрана",  "Няня",      "Сосед",
                              "Сервис", "Ключ 10", "Запас", "Дочь", "Сын",    "Дача-2", "Десятьбукв"};
    for (int k = 1; k <= 15; ++k) {
        TmKeySettings& key = keys.key(k);
        key.name.set(keyNames[k - 1]);
        key.code.set(goldenKeyCode(k));
        key.night.set(k == 1 || k == 9 || k == 15);
    }
    for (int z : {2, 5, 8}) keys.wiredZone(z).set(true);
    for (int z : {1, 7, 12, 16}) keys.wirelessZone(z).set(true);
}

}  // namespace karvelon::test
