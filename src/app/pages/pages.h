#pragma once
#include <QWidget>

#include "editor/editor_model.h"

// The builders of the editor pages, one per page kind; page_factory.cpp maps the page index to
// them. Each returns the page as the page area shows it (pages::page(): heading, content, a
// scroll bar when taller than the area), every control under its control name.
namespace karvelon::pages {

// Pages 0 and 7..13: wired input n (1..8), one description for all eight.
QWidget* buildWiredInputPage(EditorModel& model, int n, QWidget* parent);
// Page 1: "Общие параметры", with the device clock.
QWidget* buildGeneralPage(EditorModel& model, QWidget* parent);
// Page 2: the six temperature sensors.
QWidget* buildThermoPage(EditorModel& model, QWidget* parent);
// Page 3: the wireless zones 0..15 and the radio remotes, with the remotes' output control
// ("Управление выходом:": Case_control_out, button4_time, button4_trig).
QWidget* buildZonesPage(EditorModel& model, QWidget* parent);
// Page 4: the fifteen TM keys.
QWidget* buildTmKeysPage(EditorModel& model, QWidget* parent);
// Page 5: the one wireless input page shared by wireless inputs 1..16 (controls "_BP0").
QWidget* buildWirelessInputPage(EditorModel& model, QWidget* parent);
// Page 6: the controller picture.
QWidget* buildPicturePage(EditorModel& model, QWidget* parent);
// Page 14: "Служебная информация". Besides its settings it carries the signal check for the
// window to wire: Button_YrSignal ("Обновить"), Gauge_Signal (QProgressBar 0..100) and
// Label_Signal (QLabel, "." at first); and, on a panel never shown, SpeedModem,
// SE_TimeControl, SE_TimeCommand, Button20 and Button21 of the line-by-line transfer.
QWidget* buildServicePage(EditorModel& model, QWidget* parent);
// Page 15: the device information and the firmware change, for the window to fill and wire:
// QLabels Label_Param_Pribor (DeviceInfo::DeviceName), Label_Param_Apparat (FirmwareVersion),
// Label_Param_Modify (FirmwareDate), Label_Param_Program (ModuleInfo); QLineEdit Edit2 (the
// firmware file); buttons BitBtn9 ("Версия прибора"), BitBtn7 ("Открыть") and BitBtn6
// ("Сменить прошивку в приборе").
QWidget* buildFirmwarePage(EditorModel& model, QWidget* parent);
// Page 16: "Управление выходами" (not reachable from the tree).
QWidget* buildOutputControlPage(EditorModel& model, QWidget* parent);

}  // namespace karvelon::pages
