/*
 * Answers the two 1-Wire words with device lines built from the public settings, each line sent at
 * its own delay after the command.
 */
#include "sim/code_reader.h"

#include <cstdio>
#include <string>

#include "config/cp1251.h"

namespace karvelon::sim {

Bytes CodeReader::pairs(BytesView code) {
    Bytes out;
    for (std::size_t i = 0; i < code.size(); ++i) {
        char pair[4];
        // Each byte becomes two upper-case hex digits, so {0x28, 0xFF} prints as "28 FF".
        std::snprintf(pair, sizeof pair, "%02X", byteAt(code, i));
        if (i > 0) out += ' ';
        out += pair;
    }
    return out;
}

Taken CodeReader::take(VirtualController&, BytesView pending) {
    // A partial match of "@GTTM" is returned without trying "@GTIB", so bytes that may still
    // become the first word wait for more.
    Taken t = takeWord(pending, "@GTTM", [&] { return thermometer(); });
    if (t.match != Taken::Match::None) return t;
    return takeWord(pending, "@GTIB", [&] { return key(); });
}

Emissions CodeReader::thermometer() const {
    if (!thermometerCode) return {};
    Emissions out{{responseDelay, deviceLine(toCp1251("Термометр 1: ") + pairs(*thermometerCode))}};
    if (!noTemperatureLine) {
        const std::string unit = temperatureWithoutUnit ? "" : " град";
        // The temperature line leaves one further delay after the code line, at twice
        // responseDelay (100 ms by default).
        out.push_back({2 * responseDelay, deviceLine(toCp1251("Температура: " + std::to_string(temperature) + unit))});
    }
    return out;
}

Emissions CodeReader::key() const {
    Emissions out;
    for (Millis at : waitingLinesAt)
        out.push_back({at, deviceLine(toCp1251("Ожидание ключа ТМ в течение 20 секунд"))});
    if (keyCode) {
        const Bytes line = shortKeyLine ? toCp1251("Ключ ТМ") : toCp1251("Ключ ТМ: ") + pairs(*keyCode);
        out.push_back({keyAt, deviceLine(line)});
    }
    return out;
}

}  // namespace karvelon::sim
