#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/configuration_image.h"
#include "exchanges/device_session.h"
#include "runtime/virtual_clock.h"
#include "sim/config_memory.h"
#include "sim/gsm_module.h"
#include "sim/module_clock.h"
#include "sim/simulated_port.h"
#include "sim/virtual_controller.h"
#include "support/golden_image.h"
#include "support/model_snapshot.h"
#include "support/scripted_ui.h"

namespace karvelon::test {

// The block transfers end to end in virtual time: a session over an in-process port whose
// other end is the virtual controller, already identified on COM3.
class ConfigTransferTest : public ::testing::Test {
protected:
    class NoPorts final : public PortEnumerator {
    public:
        std::vector<std::string> enumerate() override { return {"COM3"}; }
    };

    ConfigTransferTest() {
        port.attach("COM3", device);
        session.ConnectedPortName = "COM3";
    }

    sim::ConfigMemory& memory() { return *device.feature<sim::ConfigMemory>(); }
    sim::GsmModule& module() { return *device.feature<sim::GsmModule>(); }
    sim::ModuleClock& moduleClock() { return *device.feature<sim::ModuleClock>(); }
    EditorModel& editor() { return session.config.model(); }

    // Lets the line play out after a dialogue: its last command reaches the device.
    void settle() { clock.advance(100); }

    // Every byte the host sent after the first occurrence of `marker`, or nothing.
    Bytes sentAfter(BytesView marker) const {
        const Bytes& all = device.received();
        const std::size_t at = all.find(marker);
        return at == Bytes::npos ? Bytes{} : all.substr(at + marker.size());
    }
    std::size_t timesSent(BytesView command) const {
        std::size_t n = 0;
        for (std::size_t at = device.received().find(command); at != Bytes::npos;
             at = device.received().find(command, at + 1))
            ++n;
        return n;
    }

    // The configuration the golden files hold, as the device memory it was written to.
    static ConfigurationImage goldenImage() { return test::goldenImage(); }

    VirtualClock clock;
    ScriptedUi ui;
    sim::VirtualController device;
    sim::SimulatedPort port{clock};
    NoPorts ports;
    DeviceSession session{clock, ui, port, ports, std::nullopt};
};

}  // namespace karvelon::test
