/*
 * Binds the wireless section's editor fields to named controls in a SettingRegistry. It covers
 * page 5's controls, eight output groups, five sensor-table cells and sixteen zone rows of page 3.
 * Each control name is built from an output or zone number. Arrays of settings that have no
 * default constructor are filled by calling a factory once per index. Photo/video and SMS/MMS
 * pairs are tied together once both members exist.
 */
#include "editor/wireless_settings.h"

#include <utility>

namespace karvelon {
namespace {

// Outputs 1..6 keep their digit, 7 gives "S" and any larger number gives "R", so output 8 builds
// "OutputR_BP0".
std::string groupMark(int output) {
    if (output <= 6) return std::to_string(output);
    return output == 7 ? "S" : "R";
}

template <std::size_t N, class Make>
auto buildArray(Make make, int first) {
    // The immediately invoked template lambda expands the index pack, so each element is built in
    // place by make(I + first): N = 8 with first = 1 calls make(1)..make(8).
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array{make(static_cast<int>(I) + first)...};
    }(std::make_index_sequence<N>{});
}

std::vector<std::string> outputItems() {
    // The item index equals the output number: 0 is none, 1..6 the outputs, 7 the siren and 8 the
    // relay, as in groupMark.
    return {"нет", "Выход 1", "Выход 2", "Выход 3", "Выход 4", "Выход 5", "Выход 6", "Сирена", "Реле"};
}

}  // namespace

WirelessOutputSettings::WirelessOutputSettings(SettingRegistry& r, int output)
    : on(r, "Output" + groupMark(output) + "_BP0"),
      time(r, "Output" + groupMark(output) + "_Time_BP0", 1, 250, 1),
      alwaysOn(r, "Output" + groupMark(output) + "_all_BP0"),
      momentary(r, "Output" + groupMark(output) + "_momento_BP0") {}

WirelessPageSettings::WirelessPageSettings(SettingRegistry& r)
    : page(r, "Panel_BP0"),
      title(r, "Label_NAME_BPx"),
      active(r, "BP0_input"),
      smsText(r, "Text_SMS_BP0", 19),
      entryDelay(r, "Delay_in_BP0", 0, 254, 0),
      exitDelay(r, "Delay_out_BP0", 0, 254, 0),
      control24(r, "Control24_BP0"),
      sms(r, "Alarm_SMS_BP0"),
      mms(r, "Alarm_MMS_BP0"),
      email(r, "Alarm_eMail_BP0"),
      call(r, "Alarm_ring_BP0"),
      sdRecording(r, "Alarm_SD_BP0"),
      sdPanel(r, "SD_CARD_BP0"),
      photo(r, "Alarm_FOTO_BP0", true),
      video(r, "Alarm_Video_BP0"),
      photoFrames(r, "Alarm_FOTOKADR_BP0", 1, 5, 1),
      videoLength(r, "Alarm_VideoKadr_BP0", 5, 600, 5),
      videoLabel(r, "Videokadr_Decode_bpd"),
      outputs(buildArray<8>([&](int n) { return WirelessOutputSettings(r, n); }, 1)),
      sensorCells(buildArray<kSensorTableRows>(
          [&](int row) { return TextSetting(r, "BP_RadioPylt_" + std::to_string(row)); }, 1)) {
    // This runs in the body because both members must be constructed before they can be paired.
    makeExclusive({&photo, &video});
}

ZoneSettings::ZoneSettings(SettingRegistry& r, int k)
    : number(k),
      row(r, "Panel_Zone_" + std::to_string(k)),
      power(r, "Zone_Power_" + std::to_string(k)),
      name(r, "Text_Zone_" + std::to_string(k)),
      typeSms(r, "BD_type_msg_SMS" + std::to_string(k), true),
      typeMms(r, "BD_type_msg_MMS" + std::to_string(k)),
      output(r, "BD_acrive_" + std::to_string(k), outputItems(), 0),
      actionTime(r, "BD_action_time_" + std::to_string(k), 0, 250, 1),
      all(r, "BD_input_all_" + std::to_string(k)) {
    // SMS and MMS are paired after construction, with SMS starting checked.
    makeExclusive({&typeSms, &typeMms});
}

// Zones start at 0, so zone(k) indexes the array directly and zone k stands for input k + 1;
// outputs start at 1.
WirelessSettings::WirelessSettings(SettingRegistry& r)
    : page(r), zones(buildArray<kWirelessInputCount>([&](int k) { return ZoneSettings(r, k); }, 0)) {}

}  // namespace karvelon
