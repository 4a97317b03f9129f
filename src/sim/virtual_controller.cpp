#include "sim/virtual_controller.h"

#include "config/cp1251.h"
#include "sim/code_reader.h"
#include "sim/config_memory.h"
#include "sim/flash_segments.h"
#include "sim/gsm_module.h"
#include "sim/gsm_network.h"
#include "sim/loader_mode.h"
#include "sim/module_clock.h"
#include "sim/remote_receiver.h"
#include "sim/test_state.h"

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
    // In its loader the controller understands nothing else, so the loader is asked first.
    addFeature<LoaderMode>();
    addFeature<GsmModule>();
    addFeature<ModuleClock>();
    addFeature<ConfigMemory>();
    addFeature<GsmNetwork>();
    addFeature<RemoteReceiver>();
    addFeature<FlashSegments>();
    addFeature<CodeReader>();
    addFeature<TestState>();
}


std::vector<Emission> VirtualController::receive(BytesView fromHost) {
    received_.append(fromHost);
    if (hasFault(Fault::SilentDevice)) return {};
    pending_.append(fromHost);
    std::vector<Emission> out;
    while (!pending_.empty()) {
        const Taken::Match m = takeCommand(out);
        if (m == Taken::Match::Partial) break;
        // A byte no command starts with is noise (a stray line end, a garbled byte): the
        // device skips it and looks again from the next one.
        if (m == Taken::Match::None) pending_.erase(0, 1);
    }
    return out;
}

Taken::Match VirtualController::takeCommand(std::vector<Emission>& out) {
    bool partial = false;
    auto use = [&](Taken t) {
        if (t.match == Taken::Match::Partial) partial = true;
        if (t.match != Taken::Match::Complete) return false;
        pending_.erase(0, t.consumed);
        out.insert(out.end(), std::make_move_iterator(t.answer.begin()), std::make_move_iterator(t.answer.end()));
        return true;
    };
    if (use(takeWord(pending_, "@INIT", [this] { return answerInit(); }))) return Taken::Match::Complete;
    for (auto& f : features_)
        if (use(f->take(*this, pending_))) return Taken::Match::Complete;
    return partial ? Taken::Match::Partial : Taken::Match::None;
}

std::vector<Emission> VirtualController::lineChanged() {
    std::vector<Emission> out;
    for (auto& f : features_) {
        Emissions e = f->lineChanged(*this);
        out.insert(out.end(), std::make_move_iterator(e.begin()), std::make_move_iterator(e.end()));
    }
    return out;
}

std::vector<Emission> VirtualController::answerInit() {
    const Millis d = identity_.responseDelay;
    if (!identity_.foreignAnswer.empty()) return {{d, identity_.foreignAnswer}};
    std::vector<Emission> out;
    out.push_back({d, deviceLine(identity_.banner)});
    for (const Bytes& info : identity_.infoLines) out.push_back({d, deviceLine(info)});
    // The closing "OK" carries an extra line feed, so under the usual framing the host sees
    // the packet "\nOK", which ends the information lines.
    out.push_back({d, deviceLine("\nOK")});
    return out;
}

std::vector<Emission> VirtualController::setDtr(bool on) {
    dtr_ = on;
    return lineChanged();
}

std::vector<Emission> VirtualController::setRts(bool on) {
    rts_ = on;
    return lineChanged();
}

std::vector<Emission> VirtualController::setBreak(bool on) {
    break_ = on;
    return lineChanged();
}

void VirtualController::setFault(Fault fault, bool on) {
    if (on) {
        faults_.insert(fault);
    } else {
        faults_.erase(fault);
    }
}

}  // namespace karvelon::sim
