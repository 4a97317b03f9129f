/*
 * Builds the editor model, handing the shared registry to every page's settings: wired inputs
 * 1..8, thermo sensors 1..6, and the single pages.
 */
#include "editor/editor_model.h"

namespace karvelon {

// The registry is declared before these members, so it is already constructed when each setting
// registers itself here.
EditorModel::EditorModel()
    : wired{WiredInputSettings(registry, 1), WiredInputSettings(registry, 2), WiredInputSettings(registry, 3),
            WiredInputSettings(registry, 4), WiredInputSettings(registry, 5), WiredInputSettings(registry, 6),
            WiredInputSettings(registry, 7), WiredInputSettings(registry, 8)},
      general(registry),
      service(registry),
      outputControl(registry),
      thermo{ThermoSensorSettings(registry, 1), ThermoSensorSettings(registry, 2), ThermoSensorSettings(registry, 3),
             ThermoSensorSettings(registry, 4), ThermoSensorSettings(registry, 5), ThermoSensorSettings(registry, 6)},
      tmKeys(registry),
      wireless(registry) {}

}  // namespace karvelon
