/*
 * Registers one wireless sensor. start puts the controller in its test state and arms the reply
 * timer. The dispatcher then feeds mode-77 packets to onReply until a 13-character line arrives
 * and is decoded. The dialogue ends in one of three ways: that reply, cancel, or a Timer3 expiry
 * followed by onReplyTimeout.
 */
#include "exchanges/sensor_registration.h"

#include "config/sections/wireless_codec.h"
#include "exchanges/dialogue_port.h"
#include "exchanges/reply_text.h"

namespace karvelon {

namespace {

// The controller reports a sensor as its six code bytes in hexadecimal with a blank
// between the halves.
constexpr std::size_t kSensorLine = 13;

}  // namespace

SensorRegistration::SensorRegistration(DeviceSession& session, ReplyTimers& replyTimers, WindowControls& window)
    : s_(session), replyTimers_(replyTimers), window_(window) {
    // The destructor clears both registrations, so neither can call into a destroyed object.
    s_.dispatcher.setBranch(mode::SensorWrite, [this](const Bytes& p) { onReply(p); });
    replyTimers_.setTimeoutHook(mode::SensorWrite, [this] { onReplyTimeout(); });
}

SensorRegistration::~SensorRegistration() {
    s_.dispatcher.setBranch(mode::SensorWrite, {});
    replyTimers_.setTimeoutHook(mode::SensorWrite, {});
}

void SensorRegistration::start() {
    s_.setDelimiters("\n\r", "\r\n");
    s_.timers.Timer3.stop();
    s_.timers.Timer4.stop();
    s_.ComPort1.SetBaudRate(BaudRate::br38400);
    // If the open fails, the only change is that the timers are stopped. The mode and controls are
    // left untouched.
    if (!s_.openForExchange()) return;
    s_.mode() = mode::SensorWrite;
    window_.BitBtn2 = false;
    window_.BitBtn3 = false;
    window_.TreeView1 = false;
    Panel_REG_BP_Datchik = true;
    sendCommand(s_, "@TEST1\r");
    s_.timers.Timer3.setInterval(10'000);
    s_.timers.Timer3.start();
}

void SensorRegistration::onReply(const Bytes& packet) {
    const Bytes line = trimmed(packet);
    // Lines of any other length after trimming are ignored and the wait goes on. Removing the
    // middle blank leaves twelve hex digits.
    if (line.size() != kSensorLine) return;
    s_.mode() = mode::Idle;
    DECODE_BPD(s_.config.model(), s_.ui, s_.config.model().wireless.CurrentWirelessInput, withoutBlanks(line));
    Panel_REG_BP_Datchik = false;
    // The page tree stays with the sensor table panel, which gives it back when it closes.
    window_.BitBtn2 = true;
    window_.BitBtn3 = true;
    s_.timers.Timer3.stop();
    s_.timers.Timer4.start();
    sendCommand(s_, "@TEST0\r");
}

void SensorRegistration::cancel() {
    Panel_REG_BP_Datchik = false;
    window_.BitBtn2 = true;
    window_.BitBtn3 = true;
    sendCommand(s_, "@TEST0\r");
    s_.mode() = mode::Idle;
}

void SensorRegistration::onReplyTimeout() {
    Panel_REG_BP_Datchik = false;
    window_.TreeView1 = true;
}

}  // namespace karvelon
