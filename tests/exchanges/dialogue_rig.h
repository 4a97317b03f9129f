#pragma once
// A session already identified on COM3, over the in-process port with the virtual controller
// on the other end, with the shared timers wired: the short dialogues run from here.
#include "config/cp1251.h"
#include "exchanges/link_rig.h"
#include "exchanges/window_controls.h"

namespace karvelon::test {

struct DialogueRig : LinkRig {
    sim::VirtualController& device = attach("COM3");
    WindowControls window;

    DialogueRig() { session.ConnectedPortName = "COM3"; }

    template <class F>
    F& feature() {
        return *device.feature<F>();
    }

    // Time runs until the dialogue has ended and let the port go: no reply awaited, the
    // closing timer done, the session idle with the port closed.
    bool runUntilClosed(Millis limit = 120'000) {
        const NamedTimers& t = session.timers;
        return clock.runUntil(
            [&] {
                return !port.Connected() && !t.Timer3.enabled() && !t.Timer4.enabled() &&
                       (session.mode() == mode::Idle || session.mode() == mode::PortClosed);
            },
            limit);
    }

    std::size_t timesSent(BytesView command) const { return occurrences(device.received(), command); }
};

}  // namespace karvelon::test
