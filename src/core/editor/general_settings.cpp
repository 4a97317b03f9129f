/*
 * Builds the page "Общие параметры". Each setting registers under its control name with its
 * default: phones "+7", SMS password "4403", photo size 320x240 and control SMS "Нет" (index 1). A
 * text setting also gets its length limit, and a number setting its range. The radio groups are
 * then tied so that one choice excludes the others.
 */
#include "editor/general_settings.h"

#include <string>

namespace karvelon {

// The number after a text setting's name is its length, as eMail_MMS at 29. The first two numbers
// of a number setting are its range: SE_fotoKadr 1..20, SE_Videokadr 5..600.
GeneralSettings::GeneralSettings(SettingRegistry& r)
    : phones{TextSetting(r, "ME_tel1", 15, "+7"), TextSetting(r, "ME_tel2", 15, "+7"),
             TextSetting(r, "ME_tel3", 15, "+7"), TextSetting(r, "ME_tel4", 15, "+7"),
             TextSetting(r, "ME_tel5", 15, "+7"), TextSetting(r, "ME_tel6", 15, "+7"),
             TextSetting(r, "ME_tel7", 15, "+7"), TextSetting(r, "ME_tel8", 15, "+7")},
      smsToAll(r, "CB_SMS_All_telephon"),
      mmsToAll(r, "CB_MMS_All_telephon"),
      email(r, "eMail_MMS", 29),
      dailyReport(r, "CB_Email_MMS_REPORT"),
      reportTime(r, "ME_Email_MMS_TIME_REPORT", 5, "00:00"),
      controlSms(r, "RG_Control_SMS", {"Да", "Нет"}, 1),
      soundSiren(r, "CB_Sound_Sirena"),
      controlPower(r, "CB_Control_Power"),
      useExternalUps(r, "CB_use_INTELLECT_BP"),
      timeInSms(r, "CB_input_time_in_SMS", true),
      lifeSignal(r, "CB_Control_Signal_LIVE"),
      lifeSignalTime(r, "ME_Control_Signal_LIVE_TIME", 5, "00:00"),
      smsPassword(r, "ME_passSMS", 4, "4403"),
      pin(r, "ME_Pin", 4),
      showPasswords(r, "CB_Visible_PASS_PIN"),
      armingInpuls(r, "RB_Ohrana_Inpuls", true),
      armingLow(r, "RB_Ohrana_Low"),
      armingHigh(r, "RB_Ohrana_Hint"),
      messagesOnArming(r, "CB_SMS_MMS_input"),
      armingSms(r, "postanovka_SMS", true),
      armingMms(r, "postanovka_MMS"),
      messagesOnDisarming(r, "CB_SMS_MMS_output"),
      disarmingSms(r, "Snatie_SMS", true),
      disarmingMms(r, "snatie_MMS"),
      recordSdCard(r, "CB_Record_SDcard"),
      recordSdPanel(r, "Panel_Record_SD_Card"),
      recordPhoto(r, "CB_Record_SDcard_foto", true),
      recordVideo(r, "CB_Record_SDcard_video"),
      recordPhotoFrames(r, "SE_fotoKadr", 1, 20, 1),
      recordVideoSeconds(r, "SE_Videokadr", 5, 600, 5),
      callActions{CheckSetting(r, "RG_Dozvon1"), CheckSetting(r, "RG_Dozvon2"), CheckSetting(r, "RG_Dozvon3"),
                  CheckSetting(r, "RG_Dozvon4"), CheckSetting(r, "RG_Dozvon5")},
      stateOutput(r, "Status_Ohrana", {"Светодиод(LED)", "Внешн. извещатель"}, 0),
      serialShooting(r, "CB_param_dop"),
      serialCount(r, "SE_SERIA_KARD", 1, 6, 1),
      photoSize(r, "RG_foto_size", {"320x240", "640х480", "1280х960", "1600х1200"}, 0),
      syncWithPc(r, "CB_Sinhronize_PC", true),
      date(r, "edit_date", 10),
      time(r, "Edit_time", 8) {
    // Grouping runs in the body, after every member exists. Each group starts with one member
    // constructed true: armingInpuls, armingSms, disarmingSms, recordPhoto.
    makeExclusive({&armingInpuls, &armingLow, &armingHigh});
    makeExclusive({&armingSms, &armingMms});
    makeExclusive({&disarmingSms, &disarmingMms});
    // The photo size rule relies on this pair: it ticks recordPhoto to leave recordVideo unticked.
    makeExclusive({&recordPhoto, &recordVideo});
}

}  // namespace karvelon
