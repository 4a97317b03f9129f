#include "editor/tm_key_rules.h"

namespace karvelon {

void TmKeyRules::reset(EditorModel& m) {
    TmKeysSettings& t = m.tmKeys;
    for (TmKeySettings& key : t.keys) {
        key.name.set({});
        key.code.set({});
        key.night.set(false);
    }
    // All sixteen wireless zones: a box left ticked would put a zone into night mode that
    // the defaults never chose.
    for (CheckSetting& zone : t.wiredZones) zone.set(false);
    for (CheckSetting& zone : t.wirelessZones) zone.set(false);
}

}  // namespace karvelon
