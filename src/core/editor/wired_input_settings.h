#pragma once
#include <array>
#include <string>

#include "editor/setting.h"

namespace karvelon {

// The eight outputs an input, a sensor or a remote can drive, in record order.
inline constexpr int kOutputCount = 8;  // outputs 1..6, siren, relay

// One output of a wired input: the use box, its on-time, "вкл. всегда" and "мгновенно".
struct WiredOutputSettings {
    WiredOutputSettings(SettingRegistry& r, int input, int output);
    CheckSetting use;
    NumberSetting time;       // 1..250
    CheckSetting powerAll;    // "вкл. всегда"
    CheckSetting momento;     // "мгновенно"
};

// The page of wired input n (1..8). Inputs 7 and 8 have the smoke sensor type and its
// re-query box instead of the analogue sensor group.
struct WiredInputSettings {
    WiredInputSettings(SettingRegistry& r, int n);

    int number;
    bool smokeCapable() const { return number >= 7; }

    GroupSetting panel;             // the input's panel: highlighted when active
    CheckSetting activate;          // CB_input1 "Активировать"
    ChoiceSetting type;             // Type_input_IN1
    TextSetting smsText;            // Text_SMS_IN1, at most 19 characters
    NumberSetting armDelay;         // Delay_IN1 "постановка", 0..254
    NumberSetting disarmDelay;      // Delay_OUT1 "снятие", 0..254
    CheckSetting autoStart;         // AutoStart_in1 "Автовзятие"
    CheckSetting control24;         // Control24_in1 "Контроль 24 часа"
    CheckSetting alarmSms;          // Alarm_SMS_in1
    CheckSetting alarmMms;          // Alarm_MMS_in1
    CheckSetting alarmEmail;        // Alarm_eMail_in1 "E-MAIL"
    CheckSetting alarmRing;         // Alarm_Ring_in1 "Дозвон"
    CheckSetting alarmSdCard;       // Alarm_SDCart_in1 "запись на SD-карту"
    GroupSetting sdPanel;           // Panel_SD_in1
    CheckSetting sdPhoto;           // SD_foto_in1 "фото"  } one of the two
    CheckSetting sdVideo;           // SD_VIDEO_in1 "видео" }
    NumberSetting sdPhotoFrames;    // SD_fotokadr_in1 "Кол-во кадров", 1..5
    NumberSetting sdVideoSeconds;   // SD_Videokadr_in1, 5..600
    TextSetting sdVideoLabel;       // the "%dм %dс" label beside the video time
    GroupSetting analogGroup;       // inputs 1..6: shown for the analogue sensor type
    ChoiceSetting analogLevel;      // its level control: "Высокий", "Низкий", "Ограниченный"
    CheckSetting smokeRequery;      // inputs 7, 8: CB_requery_in7 "Перезапрос дымового датчика"
    std::array<WiredOutputSettings, kOutputCount> outputs;
};

// Control names of wired input n. Input 1's names and the later inputs' names follow
// slightly different patterns on the device's pages; they are kept here in one place.
namespace wired_names {
std::string output(int input, int output);         // Output1_in1 / OutPut1_in2 ...
std::string outputTime(int input, int output);
std::string outputPowerAll(int input, int output);
std::string outputMomento(int input, int output);
}  // namespace wired_names

}  // namespace karvelon
