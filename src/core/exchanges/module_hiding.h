#pragma once
#include <map>
#include <string>

#include "editor/setting.h"

namespace karvelon {

// The settings a controller cannot serve with the "M95" module (it sends no MMS, takes no
// photos and has no SD card), hidden from the editor once such a controller is identified.
// A controller with another module identified later in the same run gets them back.
class ModuleHiding {
public:
    // Hides (or shows again) the settings for the module just identified ("M33", "U10",
    // "M95"). Names in the list that are only captions beside a setting are not settings
    // of the model and are passed over.
    void apply(SettingRegistry& settings, const std::string& moduleModel);

    bool hidden() const { return hidden_; }

private:
    void hide(SettingRegistry& settings);
    void showAgain(SettingRegistry& settings);

    bool hidden_ = false;
    // The enabled flags of the settings that were disabled along with hiding, as they were.
    std::map<std::string, bool> enabledBefore_;
};

}  // namespace karvelon
