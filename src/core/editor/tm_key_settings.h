#pragma once
#include <array>

#include "editor/setting.h"

namespace karvelon {

// One TM key row of the page "Ключи ТМ".
struct TmKeySettings {
    TmKeySettings(SettingRegistry& r, int k);
    int number;
    TextSetting name;      // TM_Name_1, at most 9 characters
    TextSetting code;      // TM_KOd_1, sixteen hexadecimal digits
    CheckSetting night;    // CB_TM1: a night key
};

// The fifteen keys and the night-mode zones ("Выбор зон ночного режима").
struct TmKeysSettings {
    explicit TmKeysSettings(SettingRegistry& r);

    TmKeySettings& key(int k) { return keys[static_cast<std::size_t>(k - 1)]; }
    CheckSetting& wiredZone(int z) { return wiredZones[static_cast<std::size_t>(z - 1)]; }
    CheckSetting& wirelessZone(int z) { return wirelessZones[static_cast<std::size_t>(z - 1)]; }

    std::array<TmKeySettings, 15> keys;
    std::array<CheckSetting, 8> wiredZones;       // TM15_p_zone_1 .. 8
    std::array<CheckSetting, 16> wirelessZones;   // TM15_bp_zone_1 .. 16
};

}  // namespace karvelon
