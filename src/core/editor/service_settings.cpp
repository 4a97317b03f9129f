/*
 * Binds each service and output-control setting to its control name in the registry, with its
 * length limit, range and initial value.
 */
#include "editor/service_settings.h"

namespace karvelon {

// Initial item 4 is "Другой", so a fresh model has no preset chosen.
ServiceSettings::ServiceSettings(SettingRegistry& r)
    : operatorPreset(r, "RadioGroup1", {"МТС", "Мегафон", "Билайн", "Теле2", "Другой"}, 4),
      apn(r, "E_APN", 30),
      mmsc(r, "E_MMSC", 30),
      proxy(r, "E_Proxy", 30),
      ussd(r, "Edit_USSD", 15),
      keyWord(r, "Edit_KeyWord", 15),
      autoBalance(r, "Auto_Balans"),
      minimalBalance(r, "signal_balans", 4, "1") {}

OutputControlSettings::OutputControlSettings(SettingRegistry& r)
    : output(r, "Case_control_out",
             {"нет", "Выход 1", "Выход 2", "Выход 3", "Выход 4", "Выход 5", "Выход 6", "Сирена", "Реле"}, 0),
      time(r, "button4_time", 1, 250, 1),
      trigger(r, "button4_trig") {}

}  // namespace karvelon
