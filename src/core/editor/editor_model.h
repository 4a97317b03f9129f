#pragma once
#include <array>

#include "editor/general_settings.h"
#include "editor/service_settings.h"
#include "editor/setting.h"
#include "editor/thermo_settings.h"
#include "editor/tm_key_settings.h"
#include "editor/wired_input_settings.h"
#include "editor/wireless_settings.h"

namespace karvelon {

// The editor's settings: the configuration model itself. Every page's settings, each under
// its control name in `registry`, plus the editor state the rules share.
class EditorModel {
public:
    EditorModel();
    EditorModel(const EditorModel&) = delete;
    EditorModel& operator=(const EditorModel&) = delete;

    SettingRegistry registry;  // declared first: the settings below register themselves

    std::array<WiredInputSettings, 8> wired;
    GeneralSettings general;
    ServiceSettings service;
    OutputControlSettings outputControl;
    std::array<ThermoSensorSettings, 6> thermo;
    TmKeysSettings tmKeys;
    WirelessSettings wireless;

    WiredInputSettings& wiredInput(int n) { return wired[static_cast<std::size_t>(n - 1)]; }
    ThermoSensorSettings& thermoSensor(int k) { return thermo[static_cast<std::size_t>(k - 1)]; }

    // 1 while one of the two large photo sizes is chosen: video is then unavailable.
    int HighPhotoResolution = 0;
    // 0 until a configuration has been read, loaded from a file or a wireless input shown,
    // and while a configuration is being loaded into the pages: the output-use check is quiet.
    int ConfigLoaded = 0;
    // True while a read or file load delivers fields (rules that would ask the user stay quiet).
    bool decoding = false;
};

}  // namespace karvelon
