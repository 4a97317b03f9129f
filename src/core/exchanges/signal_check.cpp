/*
 * Runs the GSM signal check through the session's dispatcher: start opens the port and sends
 * "AT+CREG?" in the registration mode, onRegistration either ends the check or sends "AT+CSQ" in
 * the signal-level mode, and onSignal paints the level. The constructor binds both handlers to
 * their modes, and the destructor clears them. Once a command is out, every ending stops Timer3,
 * starts Timer4 and leaves the session idle.
 */
#include "exchanges/signal_check.h"

#include <algorithm>

#include "exchanges/dialogue_port.h"
#include "exchanges/reply_text.h"

namespace karvelon {

namespace {

constexpr BytesView kAtFraming = "\r\r";  // the echoed command's CR and the answer's CR
constexpr BytesView kLineEnd = "\r\n";
constexpr int kNoSignal = 99;
constexpr int kHighestLevel = 31;

}  // namespace

// Accepts only one or two digits between "+CSQ:" and the first comma, with blanks dropped, so
// std::stoi cannot throw. It then keeps only 0..31 or 99: "+CSQ: 18,0" gives 18, while "+CSQ:
// 45,0" and "+CSQ: 7" with no comma give nothing.
std::optional<int> signalLevelOf(BytesView packet) {
    const std::optional<Bytes> rest = after(packet, "+CSQ:");
    if (!rest) return std::nullopt;
    const std::size_t comma = rest->find(',');
    if (comma == Bytes::npos) return std::nullopt;
    const Bytes value = withoutBlanks(BytesView(*rest).substr(0, comma));
    if (value.empty() || value.size() > 2 || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int level = std::stoi(value);
    if (level > kHighestLevel && level != kNoSignal) return std::nullopt;
    return level;
}

// Integer arithmetic: 31 gives 9982 / 100 = 99 and 10 gives 32. 99 shows an empty gauge rather
// than 318.
int signalGauge(int level) { return level == kNoSignal ? 0 : level * 322 / 100; }

std::string signalLabel(int level) {
    if (level == kNoSignal) return "нет связи";
    // 0 gives -113 dBm and 31 gives -51 dBm.
    return std::to_string(2 * level - 113) + " dBm";
}

SignalCheck::SignalCheck(DeviceSession& session) : s_(session) {
    s_.dispatcher.setBranch(mode::Registration, [this](const Bytes& p) { onRegistration(p); });
    s_.dispatcher.setBranch(mode::SignalLevel, [this](const Bytes& p) { onSignal(p); });
}

SignalCheck::~SignalCheck() {
    s_.dispatcher.setBranch(mode::Registration, {});
    s_.dispatcher.setBranch(mode::SignalLevel, {});
}

void SignalCheck::start() {
    // A closing timer still running from the last dialogue would end this one under it.
    s_.timers.Timer3.stop();
    s_.timers.Timer4.stop();
    display_.buttonRed = false;
    registration_.clear();
    // This button says the same thing whatever stands in the way of the port.
    bool open = !s_.ConnectedPortName.empty();
    if (open) {
        s_.ComPort1.SetPort(s_.ConnectedPortName);
        s_.ComPort1.SetBaudRate(BaudRate::br38400);
        // An open that throws counts as no connection, the same as a port that stays unconnected.
        try {
            s_.ComPort1.OpenPort();
        } catch (const PortError&) {
            open = false;
        }
        open = open && s_.ComPort1.Connected();
    }
    if (!open) {
        outcome_ = Outcome::NoConnection;
        s_.ui.ShowMessage_MY("Нет соединения с устройством. Проверьте подключение", 1);
        return;
    }
    s_.setDelimiters(kAtFraming, kLineEnd);
    // The mode picks the dispatcher branch, so the answer goes to onRegistration.
    s_.mode() = mode::Registration;
    outcome_ = Outcome::Waiting;
    sendCommand(s_, "AT+CREG?\r");
    s_.timers.Timer3.start();
}

void SignalCheck::onRegistration(const Bytes& packet) {
    s_.setDelimiters(kAtFraming, kLineEnd);
    s_.timers.Timer3.stop();
    // The packet begins with the line feed that follows the echoed command.
    if (packet.substr(std::min<std::size_t>(1, packet.size()), 5) != "+CREG") {
        s_.ui.ShowMessage_MY("Ошибка запроса уровня сигнала. Некорректный ответ от прибора", 0);
        finish(Outcome::BadAnswer);
        return;
    }
    // "+CREG: n,s": the pair stands after the colon and a blank.
    registration_ = packet.substr(std::min<std::size_t>(8, packet.size()), 3);
    // From "\n+CREG: 0,1" the three bytes from index 8 are "0,1".
    if (registration_ == "0,2") {
        display_.Gauge_Signal = 0;
        display_.Label_Signal = "чужая сеть";
        display_.buttonRed = true;
        finish(Outcome::ForeignNetwork);
    } else if (registration_ == "0,1") {
        // The mode switches before sending, so the signal answer reaches onSignal.
        s_.mode() = mode::SignalLevel;
        sendCommand(s_, "AT+CSQ\r");
        s_.timers.Timer3.start();
    } else {
        finish(Outcome::NotHomeNetwork);
    }
}

void SignalCheck::onSignal(const Bytes& packet) {
    s_.setDelimiters("\n\r", kLineEnd);
    s_.timers.Timer3.stop();
    s_.timers.Timer4.start();
    s_.mode() = mode::Idle;
    const std::optional<int> level = signalLevelOf(packet);
    // An unreadable level leaves the gauge and label as the last check left them.
    if (!level) {
        outcome_ = Outcome::UnreadableLevel;
        return;
    }
    display_.Gauge_Signal = signalGauge(*level);
    display_.Label_Signal = signalLabel(*level);
    outcome_ = Outcome::LevelShown;
}

void SignalCheck::finish(Outcome outcome) {
    outcome_ = outcome;
    s_.mode() = mode::Idle;
    s_.timers.Timer3.stop();
    s_.timers.Timer4.start();
}

}  // namespace karvelon
