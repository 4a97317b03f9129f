#pragma once
// A session over the in-process port on virtual time, with the link's timers, the framer's
// custom start and the connection wired as the main window wires them.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "exchanges/connection.h"
#include "exchanges/device_session.h"
#include "exchanges/foreign_format.h"
#include "exchanges/port_list.h"
#include "exchanges/reply_timers.h"
#include "runtime/virtual_clock.h"
#include "sim/gsm_module.h"
#include "sim/simulated_port.h"
#include "sim/virtual_controller.h"
#include "support/scripted_ui.h"

namespace karvelon::test {

// The simulated system's ports, listed the way the real system lists them.
class SimulatedPortList final : public PortEnumerator {
public:
    explicit SimulatedPortList(sim::SimulatedPort& port) : port_(port) {}
    std::vector<std::string> enumerate() override { return port_.portNames(); }

private:
    sim::SimulatedPort& port_;
};

struct LinkRig {
    VirtualClock clock;
    ScriptedUi ui;
    sim::SimulatedPort port{clock};
    SimulatedPortList ports{port};
    DeviceSession session{clock, ui, port, ports, std::nullopt};
    ReplyTimers replyTimers{session};
    ForeignFormatWatch foreignFormat{session};
    Connection connection{session};

    // Devices on named ports; each must stay where it is once attached.
    std::vector<std::unique_ptr<sim::VirtualController>> devices;

    sim::VirtualController& attach(const std::string& name,
                                   sim::DeviceIdentity identity = sim::DeviceIdentity::Karvelo8x8()) {
        devices.push_back(std::make_unique<sim::VirtualController>(std::move(identity)));
        port.attach(name, *devices.back());
        return *devices.back();
    }

    // "Соединить", then time runs until the connection and identification have let the port go.
    bool connect(Millis limit = 60'000) {
        connection.BitBtn1Click();
        return settle(limit);
    }
    bool settle(Millis limit = 60'000) {
        return clock.runUntil([&] { return !connection.busy(); }, limit);
    }

    Identification& identification() { return connection.identification; }
    EditorModel& model() { return session.config.model(); }
};

inline std::size_t occurrences(BytesView text, BytesView word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != BytesView::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

}  // namespace karvelon::test
