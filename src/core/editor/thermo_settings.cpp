/*
 * Builds one temperature sensor's settings, naming every control by a fixed prefix plus the sensor
 * number k. Sensor 2's on box is therefore CB_Termodatchik2, and building the same k twice makes
 * the registry throw.
 */
#include "editor/thermo_settings.h"

namespace karvelon {

// All four temperatures start at 1 within -55..125; the output list starts at item 0, general
// output 1.
ThermoSensorSettings::ThermoSensorSettings(SettingRegistry& r, int k)
    : number(k),
      panel(r, "Panel_Termo" + std::to_string(k)),
      on(r, "CB_Termodatchik" + std::to_string(k)),
      overview(r, "CB_Termodatchik" + std::to_string(k) + "_info"),
      name(r, "termo_name" + std::to_string(k), 19),
      code(r, "termo_kod" + std::to_string(k), 16),
      alarmMin(r, "Termo_alarm_t_min_" + std::to_string(k), -55, 125, 1),
      alarmMax(r, "Termo_alarm_t_max_" + std::to_string(k), -55, 125, 1),
      control(r, "Termo_control_" + std::to_string(k)),
      output(r, "termo_OUT_control_" + std::to_string(k),
             {"Выход1", "Выход2", "Выход3", "Выход4", "Выход5", "Выход6", "Сирена", "Реле"}, 0),
      economy(r, "termo_ekonom_" + std::to_string(k), -55, 125, 1),
      comfort(r, "termo_comfort_" + std::to_string(k), -55, 125, 1),
      autoControl(r, "termo_autoControl_" + std::to_string(k)),
      temperature(r, "tempo_tem" + std::to_string(k)) {}

}  // namespace karvelon
