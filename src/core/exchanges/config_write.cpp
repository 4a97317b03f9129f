#include "exchanges/config_write.h"

#include "config/cp1251.h"
#include "config/conversions.h"
#include "config/image_assembly.h"
#include "exchanges/clock_exchange.h"
#include "exchanges/dialogue_port.h"
#include "exchanges/reply_text.h"
#include "editor/wireless_page.h"

namespace karvelon {

namespace {

constexpr const char* kWriting = "Идет запись конфигурации...";
constexpr const char* kRepeat = "       Пожалуйста, повторите запись.";
constexpr BytesView kExit = "E\r";
constexpr BytesView kConfirmation = "!00 OK";
// The device takes a block in one byte at a time, with a breath after the first half.
constexpr std::size_t kFirstHalf = 64;
constexpr Millis kPauseAfterEachByte = 2;

}  // namespace

ConfigWrite::ConfigWrite(DeviceSession& session) : s_(session) {}

ConfigWrite::Outcome ConfigWrite::Button35Click() {
    commitCurrentWirelessInput(s_.config.model());
    s_.timers.Timer3.setInterval(10000);
    if (!s_.openForExchange()) return Outcome::NotStarted;
    // The encoders check every page and say what they refuse; the pass leaves the session
    // idle when one does.
    if (!s_.config.runPass(mode::Writing)) return Outcome::Refused;

    s_.mode() = mode::BlockConfirmations;
    // From the clock setting on, every byte the device sends is this dialogue's.
    DirectReadScope direct(s_);
    setClockAndAlarm();
    const auto commands = writeCommands(s_.config.AssembleWriteImage());

    s_.ui.ShowMessage_MY("Подготовка к записи...", 0);
    s_.timers.Timer3.stop();
    s_.timers.Timer1.stop();
    s_.timers.Timer4.stop();
    s_.clock.sleep(100);
    s_.clock.sleep(200);
    s_.timers.Timer4.stop();
    s_.timers.Timer3.stop();
    purgeSequence(s_, 10, 10, 10);
    s_.clock.sleep(50);

    if (!commandAnswered("@CNFG\r", "Update Config: start")) {
        endFailed(std::string("Нет ответа о готовности к записи конфигурации...\r\n") + kRepeat);
        return Outcome::NoStartLine;
    }
    if (!commandAnswered("@CLEAR\r", "CLEAR OK")) {
        endFailed(std::string("Ошибка при удалении предыдующей конфигурации...\r\n") + kRepeat);
        return Outcome::NoClearOk;
    }
    purgeSequence(s_, 10, 10, 50);
    s_.mode() = mode::BlockConfirmations;
    s_.Gauge1.show(kBlockCount);

    for (int n = 0; n < kBlockCount; ++n) {
        switch (writeBlock(n, commands[static_cast<std::size_t>(n)])) {
            case BlockResult::Confirmed:
                continue;
            case BlockResult::Refused: {
                const std::string text = "Ошибка при записи в прибор.\r\nПожалуйста, повторите запись.";
                s_.ui.ShowMessage_MY(text, 0);
                endFailed({});
                s_.ui.ShowMessage_MY(text, 1);
                return Outcome::BlockRefused;
            }
            case BlockResult::Unconfirmed:
                endFailed(fromCp1251(lastRead_) + "\r\n" +
                          "Ошибка при записи в прибор. Нет подтверждения записи. блок:" + std::to_string(n + 1) +
                          "\r\n" + kRepeat);
                return Outcome::Unconfirmed;
        }
    }

    if (!leaveConfigMode()) {
        endFailed("НЕт ответа о снятии режима записи\r\nПожалуйста, повторите запись.");
        return Outcome::NoStopLine;
    }
    s_.ui.ShowMessage_MY("Запись конфигурации успешно завершена", 0);
    s_.mode() = mode::Idle;
    s_.timers.Timer4.start();
    return Outcome::Written;
}

void ConfigWrite::setClockAndAlarm() {
    GeneralSettings& g = s_.config.model().general;
    s_.setDelimiters("\r\r", "\r\n");
    purgeSequence(s_, 10, 10, 10);
    purgeSequence(s_, 0, 0, 0);  // both queues once more, right before the clock goes out

    // The module's answers are not judged: a clock or alarm it refuses never stops the write.
    sendCommand(s_, clockSetCommand(MakeClockText(g.date.value(), g.time.value())));
    s_.clock.sleep(100);
    readSome(s_, 300);
    purgeSequence(s_, 10, 10, 10);
    s_.ui.ShowMessage_MY("Корректировка времени и даты...", 0);

    if (g.lifeSignal.value()) {
        sendCommand(s_, kAlarmClear);
        s_.clock.sleep(300);
        readSome(s_, 100);
        s_.clock.sleep(10);
        purgeSequence(s_, 10, 10, 10);
        s_.clock.sleep(100);
        // Without a moment to set (the date field holds no date) the alarm stays cleared.
        if (const auto alarm = MakeAlarmText(g.lifeSignalTime.value(), g.date.value(), g.time.value()))
            sendCommand(s_, alarmSetCommand(*alarm));
        s_.clock.sleep(300);
        readSome(s_, 100);
        s_.clock.sleep(100);
        purgeSequence(s_, 10, 10, 10);
        sendCommand(s_, kAlarmQuery);
        s_.clock.sleep(300);
        readSome(s_, 100);
    } else {
        sendCommand(s_, kAlarmClear);
        s_.clock.sleep(300);
    }
    purgeSequence(s_, 10, 10, 10);
}

bool ConfigWrite::commandAnswered(BytesView command, BytesView answer) {
    sendCommand(s_, command);
    s_.clock.sleep(100);
    // An answer split over two reads still counts: it is looked for in everything gathered.
    Bytes gathered;
    for (int attempt = 0; attempt < 10; ++attempt) {
        gathered += readSome(s_, 100);
        if (holds(gathered, answer)) return true;
        s_.clock.sleep(100);
    }
    return false;
}

void ConfigWrite::sendBlock(int n, BytesView command) {
    if (refreshStatus) refreshStatus();
    if (!s_.ComPort1.Connected()) {
        try {
            s_.ComPort1.OpenPort();
        } catch (const PortError& e) {
            // The sends below fail as well and the block goes unconfirmed.
            s_.session.Memo1.append(std::string("ошибка порта: ") + e.what());
        }
    }
    s_.clock.sleep(10);
    purgeSequence(s_, 20, 20, 50);
    sendPaced(s_, command.substr(0, kFirstHalf), kPauseAfterEachByte);
    s_.clock.sleep(50);
    sendPaced(s_, command.substr(kFirstHalf), kPauseAfterEachByte);
    s_.Gauge1.setPosition(n + 1);
    // The window repaints the gauge; the device's answer waits in the port's queue meanwhile.
    s_.breathe();
    s_.clock.sleep(15);
}

ConfigWrite::BlockResult ConfigWrite::writeBlock(int n, BytesView command) {
    int attempts = 0;
    sendBlock(n, command);
    // Everything the device said since the block went out: a confirmation that arrives split
    // over two reads still counts.
    Bytes gathered;
    for (;;) {
        if (refreshStatus) refreshStatus();
        lastRead_ = readSome(s_, 30);
        gathered += lastRead_;
        if (holds(gathered, "ERROR")) {
            s_.ui.ShowMessage_MY(std::string(kWriting) + std::to_string((n + 1) * 100 / kBlockCount) +
                                     "% (попытка " + std::to_string(attempts) + ")",
                                 0);
            if (attempts >= kAttemptLimit) return BlockResult::Refused;
            ++attempts;
            s_.clock.sleep(50);
            sendBlock(n, command);
            gathered.clear();
            continue;
        }
        ++attempts;
        if (holds(gathered, kConfirmation)) {
            s_.ui.ShowMessage_MY(kWriting, 0);
            s_.clock.sleep(50);
            return BlockResult::Confirmed;
        }
        if (attempts > kAttemptLimit) return BlockResult::Unconfirmed;
        s_.clock.sleep(50);
    }
}

bool ConfigWrite::leaveConfigMode() {
    s_.clock.sleep(300);
    sendCommand(s_, kExit);
    s_.clock.sleep(200);
    Bytes gathered;
    bool left = false;
    for (int attempt = 0; attempt < 10 && !left; ++attempt) {
        gathered += readSome(s_, 100);
        left = holds(gathered, "Update Config: stop");
        if (!left) s_.clock.sleep(100);
    }
    s_.Gauge1.hide();
    return left;
}

void ConfigWrite::endFailed(const std::string& message) {
    if (!message.empty()) s_.ui.ShowMessage_MY(message, 0);
    s_.mode() = mode::Idle;
    // The device may be in configuration mode (or about to enter it): it is told to leave,
    // so it never stays there waiting for blocks.
    sendCommand(s_, kExit);
    s_.timers.Timer4.start();
    s_.Gauge1.hide();
}

}  // namespace karvelon
