#pragma once
#include <memory>
#include <string>
#include <vector>

#include "link/port_discovery.h"
#include "runtime/clock.h"
#include "sim/simulated_port.h"
#include "sim/virtual_controller.h"

namespace karvelon::app {

// The demo's device: the virtual controller behind an in-process port, on the window's own
// clock, so it answers in real time without a pseudo-terminal. It is the only port offered.
// It starts with a small configuration of its own (a phone number, the SMS password, the PIN
// and an operator's data connection), so that a first read shows something and writing it back is accepted as it stands.
class DemoDevice {
public:
    static constexpr const char* kPortName = "KARVELON-DEMO";

    explicit DemoDevice(Clock& clock);

    SerialPort& port() { return port_; }
    // The terminal's second port: the demo has nothing behind it.
    SerialPort& bootstrapPort() { return bootstrapPort_; }
    PortEnumerator& ports() { return ports_; }
    sim::VirtualController& controller() { return controller_; }

private:
    class OnlyDemoPort final : public PortEnumerator {
    public:
        std::vector<std::string> enumerate() override { return {kPortName}; }
    };

    sim::VirtualController controller_;
    sim::SimulatedPort port_;
    sim::SimulatedPort bootstrapPort_;
    OnlyDemoPort ports_;
};

}  // namespace karvelon::app
