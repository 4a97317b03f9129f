/*
 * Builds and parses the text exchanged with the GSM module's clock and alarm commands, and moves
 * clock values into the general settings. MakeAlarmText reads the masked editor fields, checks
 * them and moves the alarm to the next day when its time has passed. Raw port replies are first
 * cut by rawClockReplyText or rawAlarmReplyText. applyClockReply and applyAlarmReply then read
 * fixed positions around the comma or quote. followComputerClock formats the computer's time into
 * the same fields.
 */
#include "exchanges/clock_exchange.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "config/cp1251.h"

namespace karvelon {

namespace {

// A field of a masked text as a number: an unfilled position ("_") reads as 0; anything but
// digits, or nothing at all, is no number.
std::optional<int> maskedNumber(std::string_view part) {
    // Capping at four characters keeps the value at or below 9999, so the int cannot overflow.
    if (part.empty() || part.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : part) {
        // "1_" reads as 10.
        if (c == '_') c = '0';
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The result always has at least one part: "12:30" gives {"12","30"}, "" gives {""}, and a
// trailing separator adds an empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12; MakeAlarmText checks the month before it calls this.
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

std::string twoDigits(int v) {
    char text[8];
    // Only the last two digits are kept: 2024 gives "24" and 5 gives "05".
    std::snprintf(text, sizeof text, "%02d", v % 100);
    return text;
}

Bytes withoutLineEnds(BytesView text) {
    Bytes clean;
    for (char c : text)
        if (c != '\r' && c != '\n') clean.push_back(c);
    return clean;
}

// From `start` (exclusive of it) to the first LF CR after it, or to the end.
Bytes replyBetween(BytesView raw, BytesView start) {
    // Only the first occurrence of start counts. For example, "x\r\nABC\n\rY" with start CR LF
    // gives "ABC".
    const std::size_t from = raw.find(start);
    if (from == BytesView::npos) return {};
    const BytesView rest = raw.substr(from + start.size());
    return Bytes(rest.substr(0, rest.find("\n\r")));
}

}  // namespace

CalendarTime computerTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm_year counts from 1900 and tm_mon from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

Bytes clockSetCommand(std::string_view clockText) { return "AT+CCLK=" + Bytes(clockText) + "\r"; }

Bytes alarmSetCommand(std::string_view alarmText) { return "AT+QALARM=1,\"" + Bytes(alarmText) + "\",1,0\r"; }

std::optional<std::string> MakeAlarmText(std::string_view controlTime, std::string_view date, std::string_view time) {
    const auto d = split(date, '.');
    const auto alarm = split(controlTime, ':');
    const auto current = split(time, ':');
    // Taking at least two parts lets "hh:mm:ss" pass with the seconds ignored.
    if (d.size() != 3 || alarm.size() < 2 || current.size() < 2) return std::nullopt;
    const auto day = maskedNumber(d[0]), month = maskedNumber(d[1]), year = maskedNumber(d[2]);
    const auto alarmHour = maskedNumber(alarm[0]), alarmMinute = maskedNumber(alarm[1]);
    const auto hour = maskedNumber(current[0]), minute = maskedNumber(current[1]);
    if (!day || !month || !year || !alarmHour || !alarmMinute || !hour || !minute) return std::nullopt;
    // The day limit uses the parsed year, so 29.02 passes only in a leap year.
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;
    if (*alarmHour > 23 || *alarmMinute > 59 || *hour > 23 || *minute > 59) return std::nullopt;

    CalendarTime at{*year, *month, *day, *alarmHour, *alarmMinute, 0};
    // The alarm is the next time the clock shows the control-signal time: today if that is
    // still ahead, else tomorrow.
    if (*hour * 60 + *minute >= *alarmHour * 60 + *alarmMinute) {
        // An equal time counts as passed. For 31.12.2024 at 23:50 with alarm 07:00, the day
        // becomes 32 > 31, then day 1, month 13 becomes 1 and the year 2025, giving
        // "25/01/01,07:00:00+00".
        if (++at.day > daysInMonth(at.year, at.month)) {
            at.day = 1;
            if (++at.month > 12) {
                at.month = 1;
                ++at.year;
            }
        }
    }
    return twoDigits(at.year) + "/" + twoDigits(at.month) + "/" + twoDigits(at.day) + "," + twoDigits(at.hour) +
           ":" + twoDigits(at.minute) + ":00+00";
}

Bytes rawClockReplyText(BytesView raw) { return replyBetween(raw, "\r\n"); }

Bytes rawAlarmReplyText(BytesView raw) { return replyBetween(raw, "\r\r"); }

bool applyClockReply(GeneralSettings& g, BytesView text) {
    const Bytes clean = withoutLineEnds(text);
    if (clean.size() < 5 || clean.compare(0, 5, "+CCLK") != 0) return false;
    // Any "+CCLK" answer turns sync off, even one without a comma.
    g.syncWithPc.set(false);
    const std::size_t comma = clean.find(',');
    if (comma == Bytes::npos) return true;
    // Positions as the module lays them out: the time follows the comma, the date (yy/MM/dd)
    // stands right before it.
    if (comma + 10 < clean.size()) g.time.set(fromCp1251(BytesView(clean).substr(comma + 1, 8)));
    // Requiring at least eight bytes before the comma keeps comma - 8 from wrapping below zero.
    if (comma >= 8) {
        const BytesView ymd = BytesView(clean).substr(comma - 8, 8);
        // The century is always written as 20.
        g.date.set(fromCp1251(Bytes(ymd.substr(6, 2)) + "." + Bytes(ymd.substr(3, 2)) + ".20" + Bytes(ymd.substr(0, 2))));
    }
    return true;
}

bool applyAlarmReply(GeneralSettings& g, BytesView text) {
    const Bytes clean = withoutLineEnds(text);
    if (clean.size() < 5 || clean.compare(0, 5, "+QALA") != 0) return false;
    const std::size_t quote = clean.find('"');
    // "yy/MM/dd,hh:mm..." follows the quote: the hour and minute start ten characters on.
    if (quote != Bytes::npos && quote + 10 < clean.size())
        g.lifeSignalTime.set(fromCp1251(BytesView(clean).substr(quote + 10, 5)));
    return true;
}

void followComputerClock(GeneralSettings& g, const CalendarTime& now) {
    char date[16], time[16];
    // The modulo limits keep each field within its width, so "dd.mm.yyyy" and its terminator fit
    // the 16-byte buffer.
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", now.day % 100, now.month % 100, now.year % 10000);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour % 100, now.minute % 100, now.second % 100);
    g.time.set(time);
    g.date.set(date);
}

// This behaves the same whether the click checks or unchecks the box.
void CB_Sinhronize_PCClick(GeneralSettings& g, const CalendarTime& now) { followComputerClock(g, now); }

}  // namespace karvelon
