/*
 * Hides the settings an "M95" module cannot serve and brings them back for any other module. One
 * list is only hidden; the other is also disabled, and its enabled flags are recorded on the first
 * hiding so they can be restored. Names the registry does not know are skipped in both directions.
 */
#include "exchanges/module_hiding.h"

#include <vector>

namespace karvelon {
namespace {

// Hidden only.
std::vector<std::string> hiddenForM95() {
    std::vector<std::string> names = {
        "CB_MMS_All_telephon", "Label169", "CB_param_dop", "SE_SERIA_KARD", "Label38", "Label29",
        "eMail_MMS", "CB_Email_MMS_REPORT", "ME_Email_MMS_TIME_REPORT", "Label96", "postanovka_MMS",
        "snatie_MMS", "CB_Record_SDcard", "Panel_Record_SD_Card", "RG_Dozvon3", "RG_Dozvon4",
        "Alarm_MMS_BP0", "Alarm_SD_BP0", "SD_CARD_BP0",
    };
    // Eight inputs give 24 names, added to the 19 above. Input 8 has its own spelling
    // ("alarm_mms_in8", "Panel_Sd_in8"), which find must match exactly.
    for (int n = 1; n <= 8; ++n) {
        const std::string k = std::to_string(n);
        names.push_back(n == 8 ? "alarm_mms_in8" : "Alarm_MMS_in" + k);
        names.push_back("Alarm_SDCart_in" + k);
        names.push_back(n == 8 ? "Panel_Sd_in8" : "Panel_SD_in" + k);
    }
    return names;
}

// Disabled and hidden.
const std::vector<std::string>& disabledForM95() {
    static const std::vector<std::string> names = {"RG_foto_size", "RG_Dozvon5", "E_APN", "E_MMSC", "E_Proxy"};
    return names;
}

}  // namespace

void ModuleHiding::apply(SettingRegistry& settings, const std::string& moduleModel) {
    // Any model other than "M95" shows the settings again.
    if (moduleModel == "M95") hide(settings);
    else showAgain(settings);
}

void ModuleHiding::hide(SettingRegistry& settings) {
    for (const std::string& name : hiddenForM95())
        if (Setting* s = settings.find(name)) s->setVisible(false);
    for (const std::string& name : disabledForM95()) {
        Setting* s = settings.find(name);
        if (!s) continue;
        // Only the first hiding records flags: a second "M95" in a row would otherwise record the
        // false it set itself.
        if (!hidden_) enabledBefore_[name] = s->enabled();
        s->setEnabled(false);
        s->setVisible(false);
    }
    hidden_ = true;
}

void ModuleHiding::showAgain(SettingRegistry& settings) {
    // Nothing was hidden, so no flag is touched.
    if (!hidden_) return;
    for (const std::string& name : hiddenForM95())
        if (Setting* s = settings.find(name)) s->setVisible(true);
    for (const std::string& name : disabledForM95()) {
        Setting* s = settings.find(name);
        if (!s) continue;
        s->setVisible(true);
        // A rule that has decided the flag since (the operator presets lock the connection
        // fields) knows better than the flag from before hiding.
        auto was = enabledBefore_.find(name);
        // Example: E_APN enabled before hiding is disabled by it and comes back enabled; one
        // already disabled before stays disabled.
        if (was != enabledBefore_.end() && !s->enabled()) s->setEnabled(was->second);
    }
    enabledBefore_.clear();
    hidden_ = false;
}

}  // namespace karvelon
