/*
 * Sets the GSM module's clock and alarm and queries the alarm, checking the quoted moment before
 * writing it into the shared GsmModule fields. The commands are tried in turn: the first complete
 * match is returned, otherwise any partial match keeps the input waiting.
 */
#include "sim/module_clock.h"

#include "sim/gsm_module.h"
#include "sim/virtual_controller.h"

namespace karvelon::sim {

namespace {

BytesView withoutBlanksAround(BytesView text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// yy/MM/dd,hh:mm:ss+zz with every field in its range.
bool isModuleMoment(BytesView m) {
    static constexpr BytesView kShape = "00/00/00,00:00:00+00";
    if (m.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < m.size(); ++i) {
        // Digits must stand where the shape has '0' and the separators must match exactly, except
        // position 17, the zone sign, which may be '+' or '-'.
        if (kShape[i] == '0' ? !isDigit(m[i]) : (i == 17 ? (m[i] != '+' && m[i] != '-') : m[i] != kShape[i]))
            return false;
    }
    auto field = [&](std::size_t at) { return (m[at] - '0') * 10 + (m[at + 1] - '0'); };
    const int month = field(3), day = field(6), hour = field(9), minute = field(12), second = field(15);
    // Year and zone take any two digits, and day 31 passes in every month; e.g.
    // "15/12/29,10:22:33+00" gives month 12, day 29, hour 10 and passes.
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour < 24 && minute < 60 && second < 60;
}

}  // namespace

Bytes quotedModuleMoment(BytesView argument) {
    const BytesView a = withoutBlanksAround(argument);
    // Blanks outside the quotes are allowed; a lone quote or unquoted text gives empty.
    if (a.size() < 2 || a.front() != '"' || a.back() != '"') return {};
    const BytesView inner = a.substr(1, a.size() - 2);
    return isModuleMoment(inner) ? Bytes(inner) : Bytes{};
}

Taken ModuleClock::take(VirtualController& device, BytesView pending) {
    GsmModule* module = device.feature<GsmModule>();
    if (module == nullptr) return Taken::none();
    GsmModule& gsm = *module;

    bool partial = false;
    auto offered = [&](Taken t) {
        if (t.match == Taken::Match::Partial) partial = true;
        return t.match == Taken::Match::Complete;
    };

    Taken t = takeLine(pending, "AT+CCLK=", [&](BytesView argument) {
        // The echo is rebuilt from prefix, argument and CR, which are exactly the bytes takeLine
        // consumed.
        const Bytes command = "AT+CCLK=" + Bytes(argument) + "\r";
        const Bytes moment = quotedModuleMoment(argument);
        if (moment.empty()) return gsm.reply(command, {}, "ERROR");
        gsm.clock = moment;
        return gsm.reply(command, {});
    });
    if (offered(t)) return t;

    t = takeLine(pending, "AT+QALARM=", [&](BytesView argument) {
        const Bytes command = "AT+QALARM=" + Bytes(argument) + "\r";
        if (withoutBlanksAround(argument) == "0") {
            gsm.alarm.clear();
            return gsm.reply(command, {});
        }
        // 1,"moment",1,0: a daily alarm at the moment given.
        const BytesView a = withoutBlanksAround(argument);
        // The last quote closes the moment, so the tail after it must read ",1,0" once blanks are
        // trimmed.
        const std::size_t close = a.rfind('"');
        if (!a.starts_with("1,") || close == BytesView::npos || withoutBlanksAround(a.substr(close + 1)) != ",1,0")
            return gsm.reply(command, {}, "ERROR");
        // The span runs from just after "1," through the closing quote; for 1,"m",1,0 with a
        // 20-character moment, close is 23 and the span is indices 2..23.
        const Bytes moment = quotedModuleMoment(a.substr(2, close - 1));
        if (moment.empty()) return gsm.reply(command, {}, "ERROR");
        gsm.alarm = moment;
        return gsm.reply(command, {});
    });
    if (offered(t)) return t;

    t = takeWord(pending, "AT+QALARM?\r", [&] {
        // An empty alarm field means none is set.
        if (gsm.alarm.empty() || errorOnAlarmQuery) return gsm.reply("AT+QALARM?\r", {}, "ERROR");
        return gsm.reply("AT+QALARM?\r", {"+QALARM: 1,\"" + gsm.alarm + "\",1,0"});
    });
    if (offered(t)) return t;
    return partial ? Taken::partial() : Taken::none();
}

}  // namespace karvelon::sim
