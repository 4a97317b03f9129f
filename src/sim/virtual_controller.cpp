#include "sim/virtual_controller.h"

#include "config/cp1251.h"

namespace karvelon::sim {

DeviceIdentity DeviceIdentity::Karvelo8x8() {
    DeviceIdentity id;
    id.banner = toCp1251("*** КАРВЕЛО-1М-8х8 ***");
    // The firmware prints its build date and time first; the host takes the line holding
    // "-" as the firmware date and looks the version up by its first eleven characters.
    id.infoLines = {"Mar 14 2016 - 10:25:43", "GSM module M95", "Inputs 8, outputs 8"};
    return id;
}

DeviceIdentity DeviceIdentity::WithBanner(BytesView banner) {
    DeviceIdentity id = Karvelo8x8();
    id.banner = Bytes(banner);
    return id;
}

VirtualController::VirtualController(DeviceIdentity identity) : identity_(std::move(identity)) {
    memory_.fill(0xFF);
}

const std::vector<VirtualController::Command>& VirtualController::commands() {
    static const std::vector<Command> table = {
        {"@INIT", &VirtualController::answerInit},
    };
    return table;
}

std::vector<Emission> VirtualController::receive(BytesView fromHost) {
    received_.append(fromHost);
    if (hasFault(Fault::SilentDevice)) return {};
    pending_.append(fromHost);
    std::vector<Emission> out;
    while (!pending_.empty()) {
        const Match m = takeCommand(out);
        if (m == Match::Partial) break;
        // A byte no command starts with is noise (a stray line end, a garbled byte): the
        // device skips it and looks again from the next one.
        if (m == Match::None) pending_.erase(0, 1);
    }
    return out;
}

VirtualController::Match VirtualController::takeCommand(std::vector<Emission>& out) {
    bool partial = false;
    for (const Command& c : commands()) {
        if (pending_.starts_with(c.word)) {
            pending_.erase(0, c.word.size());
            std::vector<Emission> answer = (this->*c.handler)();
            out.insert(out.end(), std::make_move_iterator(answer.begin()),
                       std::make_move_iterator(answer.end()));
            return Match::Complete;
        }
        if (c.word.starts_with(pending_)) partial = true;
    }
    return partial ? Match::Partial : Match::None;
}

Bytes VirtualController::line(BytesView text) {
    Bytes framed = "\n\r";
    framed.append(text);
    framed.append("\r\n");
    return framed;
}

std::vector<Emission> VirtualController::answerInit() {
    const Millis d = identity_.responseDelay;
    std::vector<Emission> out;
    out.push_back({d, line(identity_.banner)});
    for (const Bytes& info : identity_.infoLines) out.push_back({d, line(info)});
    // The closing "OK" carries an extra line feed, so under the usual framing the host sees
    // the packet "\nOK", which ends the information lines.
    out.push_back({d, line("\nOK")});
    return out;
}

std::vector<Emission> VirtualController::setDtr(bool on) {
    dtr_ = on;
    return {};
}

std::vector<Emission> VirtualController::setRts(bool on) {
    rts_ = on;
    return {};
}

std::vector<Emission> VirtualController::setBreak(bool on) {
    break_ = on;
    return {};
}

void VirtualController::setFault(Fault fault, bool on) {
    if (on) {
        faults_.insert(fault);
    } else {
        faults_.erase(fault);
    }
}

}  // namespace karvelon::sim
