/*
 * Builds everything a device command runs on and takes it down again in a fixed order. The
 * constructor makes a Qt application only when none exists yet, then the clock and port
 * enumerator. It then makes either a simulated port attached to the virtual controller, with the
 * session's questions going through JumperHands, or a real serial port. Last come the session and
 * the three objects bound to it. connect starts the probe and uses waitFor to pump Qt events until
 * the connection stops being busy, and addDeviceOptions lets only one of --port and --demo be
 * given.
 */
#include "device_frame.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QEventLoop>
#include <iostream>

#include "qtport/qt_clock.h"
#include "qtport/qt_port_enumerator.h"
#include "qtport/qt_serial_port.h"
#include "sim/loader_mode.h"
#include "sim/simulated_port.h"
#include "sim/virtual_controller.h"

namespace karvelon::cli {
namespace {

// The name the virtual controller's port goes by.
constexpr const char* kDemoPort = "KARVELON-DEMO";

// The probe gives each port a second; identification and the closing timer need a few more.
constexpr Millis kConnectSlackMs = 30'000;

}  // namespace

DeviceFrame::DeviceFrame(const CommonOptions& common) : ui_(common.force, std::cerr) {
    if (QCoreApplication::instance() == nullptr) {
        // QCoreApplication keeps references to argc and argv for its whole life, so they are
        // statics that outlive app_.
        static int argc = 1;
        static char name[] = "karvelon-cli";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    clock_ = std::make_unique<QtClock>();
    ports_ = std::make_unique<QtPortEnumerator>();
    Ui* sessionUi = &ui_;
    if (common.demo) {
        device_ = std::make_unique<sim::VirtualController>();
        auto port = std::make_unique<sim::SimulatedPort>(*clock_);
        port->attach(kDemoPort, *device_);
        port_ = std::move(port);
        demoHands_ = std::make_unique<sim::JumperHands>(ui_, *device_->feature<sim::LoaderMode>());
        // In demo mode the session talks to demoHands_, which is built on ui_ and the controller's
        // loader mode, not to ui_ directly.
        sessionUi = demoHands_.get();
        chosenPort_ = kDemoPort;
    } else {
        port_ = std::make_unique<QtSerialPort>();
        chosenPort_ = common.port;
    }
    // Logs of the exchanges go to the folder the program was started in.
    session_ = std::make_unique<DeviceSession>(*clock_, *sessionUi, *port_, *ports_, std::filesystem::current_path());
    replyTimers_ = std::make_unique<ReplyTimers>(*session_);
    foreignFormat_ = std::make_unique<ForeignFormatWatch>(*session_);
    connection_ = std::make_unique<Connection>(*session_);
}

// Teardown runs from the session's dependants down to what they point at. The port is closed while
// the session still exists, and device_ goes last because the simulated port and demoHands_ refer
// to it.
DeviceFrame::~DeviceFrame() {
    connection_.reset();
    foreignFormat_.reset();
    replyTimers_.reset();
    if (port_) port_->ClosePort();
    session_.reset();
    port_.reset();
    demoHands_.reset();
    device_.reset();
}

void DeviceFrame::withDemoDevice(const std::function<void(sim::VirtualController&)>& inspect) {
    if (device_) inspect(*device_);
}

bool DeviceFrame::waitFor(const std::function<bool()>& done, Millis limitMs) {
    const Millis deadline = clock_->now() + limitMs;
    QEventLoop loop;
    while (!done()) {
        if (clock_->now() >= deadline) return false;
        // The status tick runs every second, so the wait always wakes in time to look.
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

int DeviceFrame::connect() {
    std::size_t portCount = 1;
    if (chosenPort_.empty()) {
        connection_->BitBtn1Click();
        // The probe's time limit grows with the entry count of ComboBox1 after the click.
        portCount = session_->ComboBox1.size();
    } else {
        connection_->startProbe({chosenPort_});
    }
    // Example: three ports listed gives 3*1000 + 30000 = 33000 ms, and a chosen or demo port gives
    // 31000 ms.
    const Millis limit = static_cast<Millis>(portCount) * 1000 + kConnectSlackMs;
    if (!waitFor([&] { return !connection_->busy(); }, limit)) {
        ui_.ShowMessage_MY("Ошибка связи(нет ответа). Проверьте подключено ли устройство.", 1);
        return kExchangeFailed;
    }
    // The probe ending is not success by itself: only a set ConnectedPortName counts as a
    // connection.
    return session_->ConnectedPortName.empty() ? kExchangeFailed : kDone;
}

}  // namespace karvelon::cli

namespace karvelon::cli {

void addDeviceOptions(CLI::App& app, CommonOptions& common) {
    auto* port = app.add_option("--port", common.port,
                                "the controller's serial port, by name (ttyUSB0, COM3) or device path; "
                                "without it every port of the system is probed");
    auto* demo = app.add_flag("--demo", common.demo, "talk to the virtual controller in this process instead");
    // CLI11 rejects a command line that gives both options.
    port->excludes(demo);
}

}  // namespace karvelon::cli
