#pragma once
#include <array>

#include "editor/setting.h"

namespace karvelon {

// The page "Общие параметры".
struct GeneralSettings {
    explicit GeneralSettings(SettingRegistry& r);

    std::array<TextSetting, 8> phones;      // ME_tel1 .. ME_tel8, "+7" when not set
    CheckSetting smsToAll;                  // CB_SMS_All_telephon "Отправлять SMS"
    CheckSetting mmsToAll;                  // CB_MMS_All_telephon "Отправлять MMS"
    TextSetting email;                      // eMail_MMS, at most 29 characters
    CheckSetting dailyReport;               // CB_Email_MMS_REPORT
    TextSetting reportTime;                 // ME_Email_MMS_TIME_REPORT "hh:mm"
    ChoiceSetting controlSms;               // RG_Control_SMS "SMS в упр. сообщении": Да / Нет
    CheckSetting soundSiren;                // CB_Sound_Sirena
    CheckSetting controlPower;              // CB_Control_Power "Контроль напряжения питания"
    CheckSetting useExternalUps;            // CB_use_INTELLECT_BP "Использовать внешний ИБП"
    CheckSetting timeInSms;                 // CB_input_time_in_SMS
    CheckSetting lifeSignal;                // CB_Control_Signal_LIVE
    TextSetting lifeSignalTime;             // ME_Control_Signal_LIVE_TIME "hh:mm"
    TextSetting smsPassword;                // ME_passSMS, 4 characters
    TextSetting pin;                        // ME_Pin, 4 characters
    CheckSetting showPasswords;             // CB_Visible_PASS_PIN "Отобразить"
    CheckSetting armingInpuls;              // RB_Ohrana_Inpuls "ТМ/импульс" } one of
    CheckSetting armingLow;                 // RB_Ohrana_Low "Низкий"        } the
    CheckSetting armingHigh;                // RB_Ohrana_Hint "Высокий"      } three
    CheckSetting messagesOnArming;          // CB_SMS_MMS_input "SMS/MMS при постановке"
    CheckSetting armingSms;                 // postanovka_SMS } one of the two
    CheckSetting armingMms;                 // postanovka_MMS }
    CheckSetting messagesOnDisarming;       // CB_SMS_MMS_output "SMS/MMS при снятии"
    CheckSetting disarmingSms;              // Snatie_SMS } one of the two
    CheckSetting disarmingMms;              // snatie_MMS }
    CheckSetting recordSdCard;              // CB_Record_SDcard "Запись на SD-карту"
    GroupSetting recordSdPanel;             // Panel_Record_SD_Card
    CheckSetting recordPhoto;               // CB_Record_SDcard_foto } one of the two
    CheckSetting recordVideo;               // CB_Record_SDcard_video }
    NumberSetting recordPhotoFrames;        // SE_fotoKadr, 1..20
    NumberSetting recordVideoSeconds;       // SE_Videokadr, 5..600
    std::array<CheckSetting, 5> callActions;  // RG_Dozvon1 .. RG_Dozvon5
    ChoiceSetting stateOutput;              // Status_Ohrana "Выход состояния охраны"
    CheckSetting serialShooting;            // CB_param_dop "Серийная съемка"
    NumberSetting serialCount;              // SE_SERIA_KARD
    ChoiceSetting photoSize;                // RG_foto_size "Размер фото при захвате"

    // The device clock as the editor holds it (set from the computer or from the device).
    CheckSetting syncWithPc;                // CB_Sinhronize_PC "Синхронизировать с компьютером"
    TextSetting date;                       // edit_date "dd.mm.yyyy"
    TextSetting time;                       // Edit_time "hh:mm:ss"
};

}  // namespace karvelon
