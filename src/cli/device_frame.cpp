#include "device_frame.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QEventLoop>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "qtport/qt_clock.h"
#include "qtport/qt_port_enumerator.h"
#include "qtport/qt_serial_port.h"
#include "sim/pty_link.h"
#include "sim/virtual_controller.h"

namespace karvelon::cli {
namespace {

// A folder of its own for the demo's pseudo-terminal link, so that two runs never meet.
std::filesystem::path makeDemoFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "karvelon-demo-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder for the demo's port");
    return pattern;
}

// The probe gives each port a second; identification and the closing timer need a few more.
constexpr Millis kConnectSlackMs = 30'000;

}  // namespace

DeviceFrame::DeviceFrame(const CommonOptions& common) : ui_(common.force, std::cerr) {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "karvelon-cli";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    clock_ = std::make_unique<QtClock>();
    port_ = std::make_unique<QtSerialPort>();
    ports_ = std::make_unique<QtPortEnumerator>();
    if (common.demo) {
        device_ = std::make_unique<sim::VirtualController>();
        demoFolder_ = makeDemoFolder();
        link_ = std::make_unique<sim::PtyLink>(*device_, sim::PtyLink::Options{(demoFolder_ / "ttyKARVELON").string()});
        link_->start();
        chosenPort_ = link_->linkPath();
    } else {
        chosenPort_ = common.port;
    }
    // Logs of the exchanges go to the folder the program was started in.
    session_ = std::make_unique<DeviceSession>(*clock_, ui_, *port_, *ports_, std::filesystem::current_path());
    replyTimers_ = std::make_unique<ReplyTimers>(*session_);
    foreignFormat_ = std::make_unique<ForeignFormatWatch>(*session_);
    connection_ = std::make_unique<Connection>(*session_);
}

DeviceFrame::~DeviceFrame() {
    connection_.reset();
    foreignFormat_.reset();
    replyTimers_.reset();
    if (port_) port_->ClosePort();
    session_.reset();
    if (link_) link_->stop();
    link_.reset();
    device_.reset();
    if (!demoFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(demoFolder_, ignored);
    }
}

void DeviceFrame::withDemoDevice(const std::function<void(sim::VirtualController&)>& inspect) {
    if (link_) link_->withDevice(inspect);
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
        portCount = session_->ComboBox1.size();
    } else {
        connection_->startProbe({chosenPort_});
    }
    const Millis limit = static_cast<Millis>(portCount) * 1000 + kConnectSlackMs;
    if (!waitFor([&] { return !connection_->busy(); }, limit)) {
        ui_.ShowMessage_MY("Ошибка связи(нет ответа). Проверьте подключено ли устройство.", 1);
        return kExchangeFailed;
    }
    return session_->ConnectedPortName.empty() ? kExchangeFailed : kDone;
}

}  // namespace karvelon::cli

namespace karvelon::cli {

void addDeviceOptions(CLI::App& app, CommonOptions& common) {
    auto* port = app.add_option("--port", common.port,
                                "the controller's serial port, by name (ttyUSB0, COM3) or device path; "
                                "without it every port of the system is probed");
    auto* demo = app.add_flag("--demo", common.demo,
                              "talk to the virtual controller instead, served on a pseudo-terminal in this process");
    port->excludes(demo);
}

}  // namespace karvelon::cli
