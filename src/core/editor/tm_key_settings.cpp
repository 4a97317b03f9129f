/*
 * Builds the fifteen TM key rows and the wired and wireless night-zone boxes, each registered
 * under a name numbered from 1.
 */
#include "editor/tm_key_settings.h"

#include <string>
#include <utility>

namespace karvelon {
namespace {

template <std::size_t N, class Make>
auto buildArray(Make make) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        // The braced list is evaluated left to right, so make runs with 1..N in order and the
        // names register in that order. Element i holds number i+1. The prvalues are built in
        // place, which non-copyable settings need.
        return std::array{make(static_cast<int>(I) + 1)...};
    }(std::make_index_sequence<N>{});
}

}  // namespace

TmKeySettings::TmKeySettings(SettingRegistry& r, int k)
    : number(k),
      name(r, "TM_Name_" + std::to_string(k), 9),
      code(r, "TM_KOd_" + std::to_string(k), 16),
      night(r, "CB_TM" + std::to_string(k)) {}

// The same r is captured by every lambda, so all rows and boxes share one registry.
TmKeysSettings::TmKeysSettings(SettingRegistry& r)
    : keys(buildArray<15>([&](int k) { return TmKeySettings(r, k); })),
      wiredZones(buildArray<8>([&](int z) { return CheckSetting(r, "TM15_p_zone_" + std::to_string(z)); })),
      wirelessZones(buildArray<16>([&](int z) { return CheckSetting(r, "TM15_bp_zone_" + std::to_string(z)); })) {}

}  // namespace karvelon
