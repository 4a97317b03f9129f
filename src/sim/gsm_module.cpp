/*
 * Builds the GSM module's framed replies and answers its three identification queries; the other
 * module features reuse reply(), so every answer shares the same echo and framing.
 */
#include "sim/gsm_module.h"

namespace karvelon::sim {

// E.g. echo "ATI\r", lines {"A","B"} and "OK" give "ATI\r\r\nA\r\nB\r\n\r\nOK\r\n"; with no lines
// it is "ATI\r\r\nOK\r\n".
Bytes moduleReply(BytesView echo, const std::vector<Bytes>& lines, BytesView result) {
    Bytes out(echo);
    if (!lines.empty()) {
        out += "\r\n";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) out += "\r\n";
            out += lines[i];
        }
        out += "\r\n";
    }
    out += "\r\n";
    out += result;
    out += "\r\n";
    return out;
}

Emissions GsmModule::reply(BytesView command, const std::vector<Bytes>& lines, BytesView result) const {
    // With echo off the reply starts straight at the framing.
    return {{responseDelay, moduleReply(echo ? command : BytesView{}, lines, result)}};
}

Bytes GsmModule::operatorLine() const {
    if (operatorLineOverride) return *operatorLineOverride;
    if (!operatorName) return "+QSPN: 0";
    // Full network name, short network name, service provider, alphabet, registered network.
    return "+QSPN: \"" + *operatorName + "\",\"" + *operatorName + "\",\"\",0,\"25099\"";
}

Emissions GsmModule::identification(BytesView command) const {
    // The override replaces everything after the echo, with no framing or result code added.
    if (identificationOverride) return {{responseDelay, Bytes(echo ? command : BytesView{}) + *identificationOverride}};
    return reply(command, {"Quectel_" + model, "Revision: " + revision});
}

Taken GsmModule::take(VirtualController&, BytesView pending) {
    struct Query {
        BytesView word;
        std::function<Emissions(BytesView)> answer;
    };
    const Query queries[] = {
        {"AT+CCLK?\r", [this](BytesView c) { return reply(c, {"+CCLK: \"" + clock + "\""}); }},
        {"AT+QSPN?\r", [this](BytesView c) { return reply(c, {operatorLine()}); }},
        {"ATI\r", [this](BytesView c) { return identification(c); }},
    };
    bool partial = false;
    for (const Query& q : queries) {
        // The command passed to the answer is the word itself, since only an exact match
        // completes.
        Taken t = takeWord(pending, q.word, [&] { return q.answer(q.word); });
        if (t.match == Taken::Match::Complete) return t;
        // Any partial match keeps the input waiting even when the other queries fail on it; the
        // first complete match wins.
        if (t.match == Taken::Match::Partial) partial = true;
    }
    return partial ? Taken::partial() : Taken::none();
}

}  // namespace karvelon::sim
