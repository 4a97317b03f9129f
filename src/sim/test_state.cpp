/*
 * "@TEST1" is tried first, and "@TEST0" only when that gives no match at all. Entering sets the
 * state even when no sensor is heard; the report splits the code's hex digits after the first six,
 * with a space.
 */
#include "sim/test_state.h"

#include "config/conversions.h"

namespace karvelon::sim {

Taken TestState::take(VirtualController&, BytesView pending) {
    Taken t = takeWord(pending, "@TEST1", [&]() -> Emissions {
        active_ = true;
        if (reportOverride) return {{sensorAt, deviceLine(*reportOverride)}};
        if (!sensorCode) return {};
        const Bytes digits = BytesToHex(*sensorCode);
        return {{sensorAt, deviceLine(digits.substr(0, 6) + " " + digits.substr(6))}};
    });
    if (t.match != Taken::Match::None) return t;
    return takeWord(pending, "@TEST0", [&]() -> Emissions {
        active_ = false;
        ++exits_;
        return {};
    });
}

}  // namespace karvelon::sim
