/*
 * Captures the code of a TM key for slot k. start stops both timers, opens the port at 38400,
 * sends "@GTIB" in mode 5 and arms the Timer3 watchdog. onReply restarts that watchdog on each
 * waiting notice; on a "Ключ ТМ" line it decodes the code after the colon into slot k, stops
 * Timer3, starts Timer4 and returns to idle. The constructor registers the mode 5 branch and
 * timeout hook, and the destructor clears them.
 */
#include "exchanges/key_capture.h"

#include "config/cp1251.h"
#include "config/sections/tm_key_codec.h"
#include "exchanges/dialogue_port.h"
#include "exchanges/reply_text.h"

namespace karvelon {

namespace {

const Bytes kWaitingLine = toCp1251("Ожидание ключа ТМ в течение 20 секунд");
const Bytes kWaiting = toCp1251("Ожидание ключа");
const Bytes kKeyHead = toCp1251("Ключ ТМ");
// Packets shorter than this are passed over before their head is even compared.
constexpr std::size_t kShortestKeyLine = 12;

// Key 1 waits twice as long; key 15 keeps whatever the watchdog was last set to.
void setWatchdogFor(Timer& timer3, int k) {
    if (k == 1)
        timer3.setInterval(20'000);
    else if (k <= 14)
        timer3.setInterval(10'000);
}

}  // namespace

KeyCapture::KeyCapture(DeviceSession& session, ReplyTimers& replyTimers) : s_(session), replyTimers_(replyTimers) {
    s_.dispatcher.setBranch(mode::KeyCode, [this](const Bytes& p) { onReply(p); });
    replyTimers_.setTimeoutHook(mode::KeyCode, [this] { onReplyTimeout(); });
}

KeyCapture::~KeyCapture() {
    s_.dispatcher.setBranch(mode::KeyCode, {});
    replyTimers_.setTimeoutHook(mode::KeyCode, {});
}

void KeyCapture::start(int k) {
    // A slot outside 1..15 does nothing: no timer is stopped and the port is not touched.
    if (k < 1 || k > 15) return;
    s_.timers.Timer3.stop();
    s_.timers.Timer4.stop();
    setWatchdogFor(s_.timers.Timer3, k);
    s_.setDelimiters("\n\r", "\r\n");
    s_.mode() = mode::KeyCode;
    s_.ComPort1.SetBaudRate(BaudRate::br38400);
    if (!s_.openForExchange()) {
        // Nothing was sent: a capture mode left behind would wait for a key that never comes.
        s_.mode() = mode::Idle;
        return;
    }
    Panel_keyRead = true;
    TabSheet5 = false;
    s_.mode() = mode::KeyCode;
    target_ = k;
    codeCaptured_ = false;
    sendCommand(s_, "@GTIB");
    s_.timers.Timer3.start();
}

void KeyCapture::onReply(const Bytes& packet) {
    if (packet == kWaitingLine || holds(packet, kWaiting)) {
        // The controller has only now begun to wait: the watchdog counts from here.
        s_.timers.Timer3.start();
        return;
    }
    // Any other line leaves mode 5 and the watchdog running, so the capture goes on waiting.
    if (packet.size() < kShortestKeyLine || !packet.starts_with(kKeyHead)) return;
    Panel_keyRead = false;
    TabSheet5 = true;
    // The code is the trimmed text after the colon; a line with no colon passes an empty code to
    // the decoder.
    const Bytes code = trimmed(after(packet, ":").value_or(""));
    DECODE_KEY_TM(s_.config.model(), target_, fromCp1251(code));
    codeCaptured_ = true;
    // Stopping the watchdog here keeps it from firing after the key has been read.
    s_.timers.Timer3.stop();
    s_.timers.Timer4.start();
    s_.mode() = mode::Idle;
}

void KeyCapture::cancel() {
    s_.timers.Timer3.stop();
    s_.ComPort1.ClosePort();
    s_.mode() = mode::PortClosed;
    Panel_keyRead = false;
    TabSheet5 = true;
}

void KeyCapture::onReplyTimeout() {
    Panel_keyRead = false;
    TabSheet5 = true;
}

}  // namespace karvelon
