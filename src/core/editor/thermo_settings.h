#pragma once
#include <string>

#include "editor/setting.h"

namespace karvelon {

// One of the six temperature sensors (pages "Термодатчики 1 - 3" and "4 - 6").
struct ThermoSensorSettings {
    ThermoSensorSettings(SettingRegistry& r, int k);

    int number;
    GroupSetting panel;          // the sensor's panel: enabled and highlighted while on
    CheckSetting on;             // CB_Termodatchik1 "включен"
    CheckSetting overview;       // CB_Termodatchik1_info "ТДатчик1"
    TextSetting name;            // termo_name1, at most 19 characters
    TextSetting code;            // termo_kod1, sixteen hexadecimal digits
    NumberSetting alarmMin;      // Termo_alarm_t_min_1, -55..125
    NumberSetting alarmMax;      // Termo_alarm_t_max_1
    CheckSetting control;        // Termo_control_1 "Управление температурой"
    ChoiceSetting output;        // termo_OUT_control_1: Выход1..Выход6, Сирена, Реле
    NumberSetting economy;       // termo_ekonom_1 "Эконом"
    NumberSetting comfort;       // termo_comfort_1 "Комфорт"
    CheckSetting autoControl;    // termo_autoControl_1 "Авторегулировка при снятии с охраны"
    TextSetting temperature;     // tempo_tem1: last measured temperature, display only
};

}  // namespace karvelon
