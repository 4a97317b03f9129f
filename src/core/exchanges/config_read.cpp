#include "exchanges/config_read.h"

#include "exchanges/clock_exchange.h"
#include "exchanges/dialogue_port.h"
#include "exchanges/reply_text.h"

namespace karvelon {

namespace {

constexpr const char* kReading = "Идет чтение конфигурации...";
constexpr BytesView kStartLine = "Update Config: start";
constexpr BytesView kExit = "E\r";
constexpr std::size_t kBlockReplySize = kBlockSize + 5;

// The port's timeouts are the read's only while it runs: every way out puts the idle ones
// back, so that the next dialogue's reads return at once again.
class ExchangeTimeouts {
public:
    explicit ExchangeTimeouts(SerialPort& port) : port_(port) { port_.SetTimeouts(ConfigRead::exchangeTimeouts()); }
    ~ExchangeTimeouts() { port_.SetTimeouts(ConfigRead::afterReadTimeouts()); }
    ExchangeTimeouts(const ExchangeTimeouts&) = delete;
    ExchangeTimeouts& operator=(const ExchangeTimeouts&) = delete;

private:
    SerialPort& port_;
};

}  // namespace

ConfigRead::ConfigRead(DeviceSession& session) : s_(session) {}

PortTimeouts ConfigRead::exchangeTimeouts() {
    PortTimeouts t;
    t.readInterval = 50;
    t.readMultiplier = 70;
    t.readConstant = 100;
    t.writeMultiplier = 60;
    t.writeConstant = 100;
    return t;
}

PortTimeouts ConfigRead::afterReadTimeouts() {
    PortTimeouts t;
    t.readInterval = PortTimeouts::kMaxTimeout;
    t.readMultiplier = 0;
    t.readConstant = 0;
    t.writeMultiplier = PortTimeouts::kMaxTimeout;
    t.writeConstant = 0;
    return t;
}

ConfigRead::Outcome ConfigRead::Button36Click() {
    ExchangeTimeouts timeouts(s_.ComPort1);
    s_.timers.Timer3.stop();
    s_.timers.Timer4.stop();
    if (!s_.openForExchange()) return Outcome::NotStarted;

    s_.mode() = mode::ReadInProgress;
    s_.timers.Timer3.setInterval(10000);
    // From the clock question on, every byte the device sends is this dialogue's.
    DirectReadScope direct(s_);

    const ModuleReplies module = askClockAndAlarm();
    if (!enterConfigMode()) {
        sendCommand(s_, kExit);
        s_.ui.ShowMessage_MY("Нет ответа от прибора.", 0);
        endFailed();
        return Outcome::NoStartLine;
    }

    Bytes image;
    image.reserve(kImageSize);
    for (int n = 0; n < kBlockCount; ++n) {
        int failed = 0;
        while (!readBlock(n, image)) {
            if (++failed == kAttemptsPerBlock) {
                sendCommand(s_, kExit);
                s_.ui.ShowMessage_MY("Чтение завершено неудачно.\r\nПожалуйста, повторите чтение.", 1);
                endFailed();
                return Outcome::BlockFailed;
            }
            s_.ui.ShowMessage_MY(kReading, 0);
        }
        s_.ui.ShowMessage_MY(kReading, 0);
    }

    sendCommand(s_, kExit);
    s_.clock.sleep(10);
    s_.mode() = mode::Idle;
    s_.timers.Timer4.start();
    complete(image, module);
    return Outcome::Read;
}

ConfigRead::ModuleReplies ConfigRead::askClockAndAlarm() {
    ModuleReplies replies;
    s_.setDelimiters("\n\r", "\r\n");
    purgeSequence(s_, 10, 10, 10);
    sendCommand(s_, kClockQuery);
    s_.clock.sleep(200);
    replies.clock = readSome(s_, 50);

    purgeSequence(s_, 10, 10, 10);
    sendCommand(s_, kAlarmQuery);
    s_.clock.sleep(300);
    replies.alarm = readSome(s_, 50);
    return replies;
}

bool ConfigRead::enterConfigMode() {
    purgeSequence(s_, 30, 30, 30);
    sendCommand(s_, "@CNFG\r");
    s_.timers.Timer3.start();
    s_.ui.ShowMessage_MY(kReading, 0);
    s_.Gauge1.show(kBlockCount);

    // The start line is looked for in everything that came since the command, so a line
    // that arrives split over two reads still counts.
    Bytes gathered;
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        s_.clock.sleep(100);
        gathered += readSome(s_, 300);
        s_.clock.sleep(200);
        started = holds(gathered, kStartLine);
    }
    if (!started) return false;

    s_.timers.Timer3.stop();
    s_.clock.sleep(50);
    purgeSequence(s_, 50, 50, 50);
    return true;
}

bool ConfigRead::readBlock(int n, Bytes& image) {
    s_.mode() = mode::ReadInProgress;
    purgeSequence(s_, 10, 10, 20);
    sendCommand(s_, blockReadCommand(n));
    s_.Gauge1.setPosition(n + 1);
    // The window repaints the gauge; the reply waits in the port's queue meanwhile.
    s_.breathe();

    const Bytes reply = readSome(s_, kBlockReplySize);
    if (reply.size() < kBlockReplySize) {
        s_.mode() = mode::ReadInProgress2;
        return false;
    }
    if (!isGoodReadReply(reply)) return false;
    image += readReplyData(reply);
    return true;
}

void ConfigRead::endFailed() {
    s_.mode() = mode::Idle;
    s_.timers.Timer4.start();
    s_.Gauge1.hide();
}

void ConfigRead::complete(const Bytes& image, const ModuleReplies& module) {
    // The module's clock and alarm reach the editor only with a complete read: a read that
    // failed leaves the editor as it was, with its clock still following the computer's.
    GeneralSettings& g = s_.config.model().general;
    applyClockReply(g, rawClockReplyText(module.clock));
    if (!holds(module.alarm, "ERROR")) applyAlarmReply(g, rawAlarmReplyText(module.alarm));

    ConfigurationImage read;
    std::copy(image.begin(), image.end(), reinterpret_cast<char*>(read.data()));
    s_.config.applyRead(read);
    s_.ui.ShowMessage_MY("Чтение конфигурации завершено.", 1);
    s_.Gauge1.hide();
}

}  // namespace karvelon
