#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "editor/general_settings.h"
#include "runtime/bytes.h"

namespace karvelon {

// The GSM module keeps the controller's clock and one alarm, which the controller uses as
// the daily moment of its control signal. The editor shows the clock in edit_date /
// Edit_time and the alarm's hour and minute in ME_Control_Signal_LIVE_TIME.

// A moment of the computer's local calendar.
struct CalendarTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The computer's local time now.
CalendarTime computerTime();

// Commands to the module; every one ends with CR.
inline constexpr BytesView kClockQuery = "AT+CCLK?\r";
inline constexpr BytesView kAlarmQuery = "AT+QALARM?\r";
inline constexpr BytesView kAlarmClear = "AT+QALARM=0\r";
// "AT+CCLK=" + clock text (MakeClockText) + CR. An empty clock text is sent as it is: the
// module refuses it and keeps its clock.
Bytes clockSetCommand(std::string_view clockText);
// "AT+QALARM=1,\"" + alarm text + "\",1,0" + CR.
Bytes alarmSetCommand(std::string_view alarmText);

// The alarm for the control signal: the editor's date at the control-signal time
// ("hh:mm"), moved one day on when the editor's time ("hh:mm:ss", seconds ignored) is already
// there or past it; as yy/MM/dd,hh:mm:00+00. A "_" of an unfilled mask position reads as
// "0". Nothing when the date is no calendar date or a time is out of range: there is no
// moment to set, and a made-up one would fire at the wrong time.
std::optional<std::string> MakeAlarmText(std::string_view controlTime, std::string_view date, std::string_view time);

// The part of a raw clock reply (the module's echo and answer as read from the port) that
// the clock reply rule reads: after the first CR LF, up to the first LF CR that follows (or
// to the end). Empty when there is no CR LF.
Bytes rawClockReplyText(BytesView raw);
// The same for an alarm reply: after the first CR CR, up to the first LF CR that follows.
Bytes rawAlarmReplyText(BytesView raw);

// The clock reply rule, on a framed packet or the text cut from a raw reply: a "+CCLK"
// answer turns CB_Sinhronize_PC off (so the device's clock stays shown) and sets Edit_time
// and edit_date from "+CCLK: \"yy/MM/dd,hh:mm:ss+00\"" as far as the answer holds them.
// True when the text was a clock answer; anything else changes nothing.
bool applyClockReply(GeneralSettings& g, BytesView text);

// The alarm reply rule: a "+QALARM" answer sets ME_Control_Signal_LIVE_TIME to the hh:mm after
// the alarm's date. True when the text was an alarm answer.
bool applyAlarmReply(GeneralSettings& g, BytesView text);

// Edit_time and edit_date take the computer's time and date. The status-bar tick does this
// every second while CB_Sinhronize_PC is on.
void followComputerClock(GeneralSettings& g, const CalendarTime& now);

// A click on CB_Sinhronize_PC (either way): the clock fields take the computer's clock once.
void CB_Sinhronize_PCClick(GeneralSettings& g, const CalendarTime& now);

}  // namespace karvelon
