#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cli_ui.h"
#include "commands.h"
#include "exchanges/connection.h"
#include "exchanges/device_session.h"
#include "exchanges/foreign_format.h"
#include "exchanges/reply_timers.h"

class QCoreApplication;

namespace karvelon {
class QtClock;
class QtPortEnumerator;
namespace sim {
class VirtualController;
}  // namespace sim
}  // namespace karvelon

namespace karvelon::cli {

// Everything a device command runs on: the event loop, the real serial port (for --demo, the
// virtual controller in this process behind an in-process port on the real clock, with its
// DTR, break and line speed, so that the firmware loader works too), the session with its
// timers, the framer's custom start and the connection, wired as the window wires them. A
// command makes one, connects, then runs its dialogue on the session:
//
//     DeviceFrame frame(common);
//     if (int failed = frame.connect()) return failed;
//     MyDialogue dialogue(frame.session());
//     dialogue.start();
//     if (!frame.waitFor([&] { return dialogue.finished(); }, 60'000)) return kExchangeFailed;
class DeviceFrame {
public:
    explicit DeviceFrame(const CommonOptions& common);
    ~DeviceFrame();
    DeviceFrame(const DeviceFrame&) = delete;
    DeviceFrame& operator=(const DeviceFrame&) = delete;

    // The connection probe on the chosen port (--port), on the virtual controller (--demo) or
    // on every port of the system, then identification. kDone once a controller of ours has
    // answered and the port is let go again (the session idle, `ConnectedPortName` set);
    // kExchangeFailed otherwise, after the system's messages said why.
    int connect();

    // Runs the event loop until `done` holds or `limitMs` have passed; false on the limit.
    bool waitFor(const std::function<bool()>& done, Millis limitMs);

    DeviceSession& session() { return *session_; }
    Connection& connection() { return *connection_; }
    ReplyTimers& replyTimers() { return *replyTimers_; }
    CliUi& ui() { return ui_; }
    // The virtual controller behind --demo (nullptr otherwise).
    bool demo() const { return device_ != nullptr; }
    void withDemoDevice(const std::function<void(sim::VirtualController&)>& inspect);

private:
    std::unique_ptr<QCoreApplication> app_;
    CliUi ui_;
    std::unique_ptr<QtClock> clock_;
    std::unique_ptr<SerialPort> port_;
    std::unique_ptr<QtPortEnumerator> ports_;
    std::unique_ptr<sim::VirtualController> device_;
    // The person at the virtual controller, who fits and removes the loader jumper.
    std::unique_ptr<Ui> demoHands_;
    std::string chosenPort_;
    std::unique_ptr<DeviceSession> session_;
    std::unique_ptr<ReplyTimers> replyTimers_;
    std::unique_ptr<ForeignFormatWatch> foreignFormat_;
    std::unique_ptr<Connection> connection_;
};

}  // namespace karvelon::cli
