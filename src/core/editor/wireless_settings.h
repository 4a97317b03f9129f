#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "editor/setting.h"
#include "runtime/bytes.h"

namespace karvelon {

inline constexpr int kWirelessInputCount = 16;
inline constexpr int kSensorCodeSlots = 10;  // per input; the sensor table shows the first five
inline constexpr int kSensorTableRows = 5;

// One bound wireless sensor: six code bytes (0xFF when the slot is empty) and the code's
// text form, normally twelve hexadecimal digits.
struct SensorCodeSlot {
    Bytes bytes = Bytes(6, '\xFF');
    std::string text;
    bool empty() const { return text.empty() || bytes == Bytes(6, '\xFF'); }
};

// One output group of a wireless input record: output 1..6, siren, relay.
struct WirelessOutput {
    bool on = false;
    int time = 1;
    bool alwaysOn = false;   // "вкл. всегда"
    bool momentary = false;  // "мгновенно"
};

// The editor-side copy of one wireless input, behind the shared page 5.
struct WirelessInputRecord {
    bool active = false;
    std::string smsText;  // UTF-8, at most 20 characters
    int entryDelay = 0;
    int exitDelay = 0;
    bool control24 = false;
    bool sms = false;
    bool mms = false;
    bool email = false;
    bool call = false;
    bool sdRecording = false;
    bool photo = true;
    bool video = false;
    int photoFrames = 1;
    int videoLength = 1;
    std::array<WirelessOutput, 8> outputs{};
    std::array<SensorCodeSlot, kSensorCodeSlots> codes{};
};

// One output group's controls on page 5: Output1_BP0, Output1_Time_BP0, Output1_all_BP0,
// Output1_momento_BP0; the siren's and relay's carry S and R in place of the number.
struct WirelessOutputSettings {
    WirelessOutputSettings(SettingRegistry& r, int output);
    CheckSetting on;
    NumberSetting time;
    CheckSetting alwaysOn;
    CheckSetting momentary;
};

// Page 5, shared by the sixteen wireless inputs ("Беспроводной Вход X").
struct WirelessPageSettings {
    explicit WirelessPageSettings(SettingRegistry& r);

    GroupSetting page;                 // everything below "Активировать"
    TextSetting title;                 // Label_NAME_BPx
    CheckSetting active;               // BP0_input "Активировать"
    TextSetting smsText;               // Text_SMS_BP0, at most 19 typed
    NumberSetting entryDelay;          // Delay_in_BP0
    NumberSetting exitDelay;           // Delay_out_BP0
    CheckSetting control24;            // Control24_BP0
    CheckSetting sms;                  // Alarm_SMS_BP0
    CheckSetting mms;                  // Alarm_MMS_BP0
    CheckSetting email;                // Alarm_eMail_BP0
    CheckSetting call;                 // Alarm_ring_BP0 "Дозвон"
    CheckSetting sdRecording;          // Alarm_SD_BP0 "запись на SD-карту"
    GroupSetting sdPanel;              // SD_CARD_BP0
    CheckSetting photo;                // Alarm_FOTO_BP0 } one of
    CheckSetting video;                // Alarm_Video_BP0 } the two
    NumberSetting photoFrames;         // Alarm_FOTOKADR_BP0, 1..5
    NumberSetting videoLength;         // Alarm_VideoKadr_BP0, 5..600
    TextSetting videoLabel;            // Videokadr_Decode_bpd "%dм %dс"
    std::array<WirelessOutputSettings, 8> outputs;
    // Rows 1..5, column 1 of the sensor table BP_RadioPylt: the codes of slots 1..5 as the
    // person sees and types them (BP_RadioPylt_1 .. BP_RadioPylt_5).
    std::array<TextSetting, kSensorTableRows> sensorCells;
};

// One zone row of page 3 (zone k stands for wireless input k + 1).
struct ZoneSettings {
    ZoneSettings(SettingRegistry& r, int k);
    int number;
    GroupSetting row;         // Panel_Zone_0: highlighted while the zone is in use
    CheckSetting power;       // Zone_Power_0
    TextSetting name;         // Text_Zone_0
    CheckSetting typeSms;     // BD_type_msg_SMS0 } one of
    CheckSetting typeMms;     // BD_type_msg_MMS0 } the two
    ChoiceSetting output;     // BD_acrive_0: нет, Выход 1..6, Сирена, Реле
    NumberSetting actionTime; // BD_action_time_0
    CheckSetting all;         // BD_input_all_0 "все"
};

// The wireless section of the editor: the records, page 5 and the zones of page 3.
struct WirelessSettings {
    explicit WirelessSettings(SettingRegistry& r);

    WirelessInputRecord& record(int input) { return records[static_cast<std::size_t>(input - 1)]; }
    ZoneSettings& zone(int k) { return zones[static_cast<std::size_t>(k)]; }

    std::array<WirelessInputRecord, kWirelessInputCount> records{};
    WirelessPageSettings page;
    std::array<ZoneSettings, kWirelessInputCount> zones;
    // The wireless input on page 5, 1..16; 0 when none is.
    int CurrentWirelessInput = 0;
};

}  // namespace karvelon
