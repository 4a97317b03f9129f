/*
 * Finds the controller by probing serial ports one per Timer1 tick: each tick closes the port
 * probed last and opens the next one with "@INIT", and the dispatcher's Banner branch judges what
 * comes back. An accepted banner records the port, stops Timer1 and hands the session to
 * identification in mode PostBanner. A refused banner stops Timer1 and shows that banner's
 * message. Running out of ports reports that nothing answered. busy() is true while any of the
 * three timers runs or identification holds the mode.
 */
#include "exchanges/connection.h"

#include "exchanges/banner_table.h"

namespace karvelon {
namespace {

const char* const kNoPorts = "В системе не найдены активные ComPort`s\r\nПроверьте подключение прибора.";

}  // namespace

// The Banner branch and the Timer1 handler both capture this, so the destructor must stop Timer1
// and clear both before the object goes.
Connection::Connection(DeviceSession& session) : identification(session), s_(session) {
    s_.dispatcher.setBranch(mode::Banner, [this](const Bytes& p) { bannerLine(p); });
    s_.timers.Timer1.setHandler([this] { Timer1Timer(); });
}

Connection::~Connection() {
    s_.timers.Timer1.stop();
    s_.timers.Timer1.setHandler({});
    s_.dispatcher.setBranch(mode::Banner, {});
}

void Connection::BitBtn1Click() {
    // The list is emptied first, so a failed enumeration leaves no ports from an earlier probe.
    s_.ComboBox1.clear();
    std::vector<std::string> ports;
    try {
        ports = ListSerialPorts(s_.portEnumerator);
    } catch (const PortError&) {
        s_.ui.ShowMessage_MY(kNoPorts, 1);
        return;
    }
    if (ports.empty()) {
        s_.ui.ShowMessage_MY(kNoPorts, 1);
        return;
    }
    startProbe(std::move(ports));
}

void Connection::startProbe(std::vector<std::string> ports) {
    s_.ComboBox1 = std::move(ports);
    // The start string is "\n\r" and the stop string is "\r\n", the framing the banner lines are
    // read with.
    s_.setDelimiters("\n\r", "\r\n");
    s_.mode() = mode::Banner;
    ProbeIndex = 0;
    // For three ports, ProbeIndex runs from 0 to 2. An empty list gives ProbeLast -1, so the first
    // tick goes straight to finishProbe.
    ProbeLast = static_cast<int>(s_.ComboBox1.size()) - 1;
    s_.timers.Timer1.start();
    // Cleared so that finishProbe reports success only when a banner is accepted during this
    // probe.
    s_.ConnectedPortName.clear();
}

void Connection::Timer1Timer() {
    s_.ComPort1.ClosePort();
    // Ticks go on only while ports remain and no banner has moved the mode away from Banner.
    if (ProbeIndex <= ProbeLast && s_.mode() == mode::Banner) probeNext();
    else finishProbe();
}

void Connection::probeNext() {
    const std::size_t index = static_cast<std::size_t>(ProbeIndex);
    // The index moves on before the port is used, so a port that throws still lets the next tick
    // try the next one.
    ++ProbeIndex;
    if (index >= s_.ComboBox1.size()) return;  // the list changed under the probe
    s_.ComPort1.SetPort(s_.ComboBox1[index]);
    try {
        s_.ComPort1.OpenPort();
        // No line end: the controller takes the word as it stands.
        s_.ComPort1.WriteCommand("@INIT");
    } catch (const PortError&) {
        // A port in use, gone, or one that cannot take the word: the next one is tried.
        s_.ComPort1.ClosePort();
    }
}

void Connection::finishProbe() {
    if (!s_.ConnectedPortName.empty()) {
        s_.ui.ShowMessage_MY("Соединение установлено", 0);
        try {
            s_.ComPort1.ClosePort();
            s_.mode() = mode::Idle;
            connectCaption = "Отсоединить";
        } catch (const PortError&) {
            s_.ui.ShowMessage_MY("Ошибка COM порта.<<ERR1>>", 1);
        }
        s_.timers.Timer1.stop();
        return;
    }
    s_.timers.Timer1.stop();
    s_.ui.ShowMessage_MY("Ошибка связи(нет ответа). Проверьте подключено ли устройство.", 1);
}

void Connection::bannerLine(const Bytes& packet) {
    const BannerRule* rule = findBanner(packet);
    if (!rule) return;
    if (rule->verdict == BannerRule::Verdict::Accepted) {
        accept(rule->moduleInfo);
        return;
    }
    // A controller of an earlier generation: not connected, and the port is let go.
    s_.timers.Timer1.stop();
    s_.timers.Timer4.start();
    // The dialog offers a single answer: Yes for a confirmation, Ok otherwise.
    s_.ui.ask(rule->dialog, rule->refusal, {rule->dialog == DialogKind::Confirmation ? Answer::Yes : Answer::Ok});
}

void Connection::accept(const std::string& moduleInfo) {
    // The port that was open when the banner arrived becomes the session's port.
    s_.ConnectedPortName = s_.ComPort1.Port();
    s_.timers.Timer1.stop();
    s_.info.ModuleInfo = moduleInfo;
    s_.info.DeviceName = kAcceptedDeviceName;
    s_.clock.sleep(10);
    // PostBanner sends the following lines to identification's branch.
    s_.mode() = mode::PostBanner;
    s_.ui.closeMessage();
    s_.timers.Timer3.start();
    s_.timers.Timer4.start();
    identification.begin();
    statusPanel1 = "соединен с " + s_.ConnectedPortName;
    connectCaption = "Соединен";
    connectEnabled = false;
}

bool Connection::busy() const {
    const NamedTimers& t = s_.timers;
    const ExchangeMode m = s_.session.mode;
    const bool dialogueMode = m == mode::PostBanner || m == mode::Operator || m == mode::VersionBanner ||
                              m == mode::VersionModule;
    return t.Timer1.enabled() || t.Timer3.enabled() || t.Timer4.enabled() || dialogueMode;
}

}  // namespace karvelon
