#pragma once
#include "editor/setting.h"

namespace karvelon {

// The page "Служебная информация": data-connection settings, balance control and the
// operator presets.
struct ServiceSettings {
    explicit ServiceSettings(SettingRegistry& r);

    ChoiceSetting operatorPreset;  // RadioGroup1: МТС, Мегафон, Билайн, Теле2, Другой
    TextSetting apn;               // E_APN, at most 30 characters
    TextSetting mmsc;              // E_MMSC
    TextSetting proxy;             // E_Proxy
    TextSetting ussd;              // Edit_USSD, at most 15
    TextSetting keyWord;           // Edit_KeyWord, at most 15
    CheckSetting autoBalance;      // Auto_Balans "автоматический баланс"
    TextSetting minimalBalance;    // signal_balans, 0..1000 or empty
};

// "Управление выходом:" of the radio remotes (shown on the wireless page).
struct OutputControlSettings {
    explicit OutputControlSettings(SettingRegistry& r);

    ChoiceSetting output;   // Case_control_out: нет, Выход 1..6, Сирена, Реле
    NumberSetting time;     // button4_time "включить на...", 1..250
    CheckSetting trigger;   // button4_trig "триггерный режим"
};

}  // namespace karvelon
