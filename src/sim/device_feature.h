#pragma once
#include <functional>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/clock.h"

namespace karvelon::sim {

class VirtualController;

// What the device sends back: each piece leaves the device `delay` ms after the bytes that
// caused it were taken in. Pieces go out in the order they were produced; one never
// overtakes another on the line.
struct Emission {
    Millis delay = 0;
    Bytes bytes;
};
using Emissions = std::vector<Emission>;

// How the input waiting at the device's front matches one command.
struct Taken {
    enum class Match { None, Partial, Complete };
    Match match = Match::None;
    std::size_t consumed = 0;  // bytes of the input the command used (Complete only)
    Emissions answer;

    static Taken none() { return {}; }
    static Taken partial() { return {Match::Partial, 0, {}}; }
    static Taken complete(std::size_t consumed, Emissions answer = {}) {
        return {Match::Complete, consumed, std::move(answer)};
    }
};

// One part of the device's behaviour (its configuration memory, its GSM module, its remote
// table...): the commands it understands and the state behind them. The controller offers
// the input to each feature in turn.
class DeviceFeature {
public:
    virtual ~DeviceFeature() = default;
    // Looks at the input waiting at the front and takes one command from it, if it is one of
    // this feature's.
    virtual Taken take(VirtualController& device, BytesView pending) = 0;
    // The host moved a modem-control line or the break state; a feature may answer.
    virtual Emissions lineChanged(VirtualController&) { return {}; }
};

// A command made of a fixed word and nothing else ("@INIT", "@CNFG\r").
Taken takeWord(BytesView pending, BytesView word, const std::function<Emissions()>& answer);
// A command made of a fixed prefix and an argument that runs to the first CR (or, when
// `terminator` is given, to that byte string); the terminator is taken with it.
Taken takeLine(BytesView pending, BytesView prefix, const std::function<Emissions(BytesView argument)>& answer,
               BytesView terminator = "\r");

// A text line framed the way the device frames its lines: LF CR, text, CR LF.
Bytes deviceLine(BytesView text);

}  // namespace karvelon::sim
