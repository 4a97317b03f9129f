/*
 * Builds the settings of wired inputs 1..8, each with eight outputs, and registers every control
 * in the SettingRegistry under a name made from the input and output numbers. The wired_names
 * functions hold the naming patterns, which differ for input 1, for inputs 7 and 8 and for the
 * relay. WiredInputSettings builds one WiredOutputSettings per output beside its own controls,
 * then pairs photo with video and hides the groups that start unseen.
 */
#include "editor/wired_input_settings.h"

namespace karvelon {
namespace {

std::string num(int n) { return std::to_string(n); }

// Output 1..6 by number, 7 the siren, 8 the relay.
std::string outputStem(int output) {
    // Example: 3 gives "3" and 7 gives "_Sirena"; any number above 7 gives "_Rele".
    if (output <= 6) return num(output);
    return output == 7 ? "_Sirena" : "_Rele";
}

// Index 3 means a different sensor depending on the input: the two-wire smoke sensor on inputs 7
// and 8, the analogue sensor on inputs 1..6.
std::vector<std::string> typeItems(int n) {
    return {"Нормально замкнутый датчик (НЗ)", "Нормально разомкнутый датчик (НРЗ)",
            "НЗ датчик с оконечным резистором",
            n >= 7 ? "Дымовой  датчик 2-х проводный с питанием по шлейфу" : "Аналоговый датчик"};
}

}  // namespace

namespace wired_names {

std::string output(int input, int output) {
    // Input 1 spells "Output" and the other inputs spell "OutPut": output(1, 7) gives
    // "Output_Sirena_in1", while output(3, 7) gives "OutPut_Sirena_in3".
    if (input == 1) return "Output" + outputStem(output) + "_in1";
    // The relay of inputs 7 and 8 is written in lower case, as in "OutPut_rele_in7"; inputs 2..6
    // keep the stem, as in "OutPut_Rele_in3".
    if (output == 8 && input >= 7) return "OutPut_rele_in" + num(input);
    return "OutPut" + outputStem(output) + "_in" + num(input);
}

std::string outputTime(int input, int output) { return "Output" + outputStem(output) + "_time_in" + num(input); }

std::string outputPowerAll(int input, int output) {
    return "Output" + outputStem(output) + "_in" + num(input) + "_power_all";
}

std::string outputMomento(int input, int output) {
    // The relay's momentary box uses lower-case "rele" for every input, as in
    // "Output_rele_in5_momento", unlike the "_Rele" stem that outputPowerAll uses.
    if (output == 8) return "Output_rele_in" + num(input) + "_momento";
    return "Output" + outputStem(output) + "_in" + num(input) + "_momento";
}

}  // namespace wired_names

WiredOutputSettings::WiredOutputSettings(SettingRegistry& r, int input, int output)
    : use(r, wired_names::output(input, output)),
      time(r, wired_names::outputTime(input, output), 1, 250, 1),
      powerAll(r, wired_names::outputPowerAll(input, output)),
      momento(r, wired_names::outputMomento(input, output)) {}

// Input 8 spells three names differently (control24_in8, alarm_mms_in8, Panel_Sd_in8); every other
// name is its pattern with n appended.
WiredInputSettings::WiredInputSettings(SettingRegistry& r, int n)
    : number(n),
      panel(r, "Panel_input" + num(n)),
      activate(r, "CB_input" + num(n)),
      type(r, "Type_input_IN" + num(n), typeItems(n), 0),
      smsText(r, "Text_SMS_IN" + num(n), 19),
      armDelay(r, "Delay_IN" + num(n), 0, 254, 0),
      disarmDelay(r, "Delay_OUT" + num(n), 0, 254, 0),
      autoStart(r, "AutoStart_in" + num(n)),
      control24(r, n == 8 ? "control24_in8" : "Control24_in" + num(n)),
      alarmSms(r, "Alarm_SMS_in" + num(n)),
      alarmMms(r, n == 8 ? "alarm_mms_in8" : "Alarm_MMS_in" + num(n)),
      alarmEmail(r, "Alarm_eMail_in" + num(n)),
      alarmRing(r, "Alarm_Ring_in" + num(n)),
      alarmSdCard(r, "Alarm_SDCart_in" + num(n)),
      sdPanel(r, n == 8 ? "Panel_Sd_in8" : "Panel_SD_in" + num(n)),
      sdPhoto(r, "SD_foto_in" + num(n), true),
      sdVideo(r, "SD_VIDEO_in" + num(n)),
      sdPhotoFrames(r, "SD_fotokadr_in" + num(n), 1, 5, 1),
      sdVideoSeconds(r, "SD_Videokadr_in" + num(n), 5, 600, 5),
      sdVideoLabel(r, "Label_Videokadr_in" + num(n)),
      analogGroup(r, "GroupBox_Analog_in" + num(n)),
      analogLevel(r, "RG_Analog_level_in" + num(n), {"Высокий", "Низкий", "Ограниченный"}, 0),
      smokeRequery(r, "CB_requery_in" + num(n)),
      outputs{WiredOutputSettings(r, n, 1), WiredOutputSettings(r, n, 2), WiredOutputSettings(r, n, 3),
              WiredOutputSettings(r, n, 4), WiredOutputSettings(r, n, 5), WiredOutputSettings(r, n, 6),
              WiredOutputSettings(r, n, 7), WiredOutputSettings(r, n, 8)} {
    makeExclusive({&sdPhoto, &sdVideo});
    // The analogue group shows only for the analogue type; inputs 1..6 have no smoke sensor.
    analogGroup.setVisible(false);
    if (!smokeCapable()) smokeRequery.setVisible(false);
}

}  // namespace karvelon
