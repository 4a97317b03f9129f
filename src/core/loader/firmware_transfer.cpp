/*
 * Drives the firmware block transfer and the controller restart after it, on the shared
 * DeviceSession. The constructor ties Timer_Prog_WriteTimer to the Timer_Prog_Write pacer and
 * onBlockAnswer to the firmware-write mode of the dispatcher. Each tick sends one block and stops
 * the pacer; the loader's answer brings a read-back, a comparison and a restart of the pacer, so
 * only one block is in flight at a time. After the last block, finish reopens the port, pulses DTR
 * and walks the controller through @CNFG, @CLEAR and E, waiting for a text answer to each. Every
 * exit goes through end, which records the outcome and puts the line back to its idle settings.
 */
#include "loader/firmware_transfer.h"

#include "exchanges/dialogue_port.h"
#include "loader/loader_port.h"

namespace karvelon::loader {

namespace {

// The counter is raised before it is used, so once blocks 1 to BlockCount have gone out, the tick
// that raises it to BlockCount + 1 calls finish.
constexpr int kAllSent = BlockCount + 1;   // the counter value after the last block
constexpr int kReadAttempts = 100;
constexpr Millis kIdleReplyTimeout = 10000;
constexpr const char* kRepeat = "Пожалуйста, повторите запись.";

std::string blockWrongText(int n) { return "Ошибка записи программы. Блок " + std::to_string(n) + " записан неверно"; }

}  // namespace

// Only the three in-progress states count as running; every other outcome, PreparationFailed
// included, counts as ended.
bool updateEnded(UpdateOutcome o) {
    return o != UpdateOutcome::NotStarted && o != UpdateOutcome::Hailing && o != UpdateOutcome::Transferring;
}

void returnToIdleLine(DeviceSession& s) {
    SerialPort& port = s.ComPort1;
    tryPort(s, [&] { port.SetBaudRate(BaudRate::br38400); });
    // The break is released only on an open port, and the reply timeout goes back to ten seconds
    // because the loader hail had set it to one.
    if (port.Connected()) tryPort(s, [&] { port.SetBreakLine(false); });
    s.timers.Timer3.setInterval(kIdleReplyTimeout);
}

// Counts n - 1 blocks as done out of BlockCount, truncated, so block 1 shows 0%.
std::string progressNotice(int n) { return "Идет запись программы..." + std::to_string((n * 100 - 100) / BlockCount) + "%"; }

FirmwareTransfer::FirmwareTransfer(DeviceSession& session) : s_(session) {
    s_.timers.Timer_Prog_Write.setHandler([this] { Timer_Prog_WriteTimer(); });
    s_.dispatcher.setBranch(mode::LoaderFirmwareWrite, [this](const Bytes& p) { onBlockAnswer(p); });
}

// Clearing the handlers keeps the timer and the dispatcher from calling into a destroyed transfer.
FirmwareTransfer::~FirmwareTransfer() {
    s_.timers.Timer_Prog_Write.stop();
    s_.timers.Timer_Prog_Write.setHandler({});
    s_.dispatcher.setBranch(mode::LoaderFirmwareWrite, {});
}

void FirmwareTransfer::setBlocks(BlockCommands blocks) {
    blocks_ = std::move(blocks);
    // Both counts start at zero, so the first tick sends block 1.
    LoaderBlockIndex = 0;
    failures_ = 0;
}

void FirmwareTransfer::end(UpdateOutcome o) {
    outcome_ = o;
    s_.mode() = mode::Idle;
    s_.timers.Timer_Prog_Write.stop();
    s_.timers.Timer3.stop();
    s_.timers.Timer4.start();
    returnToIdleLine(s_);
}

void FirmwareTransfer::Timer_Prog_WriteTimer() {
    NamedTimers& t = s_.timers;
    t.Timer4.stop();
    t.Timer3.stop();
    // The counter is raised before the mode check, so a tick that arrives after the update stopped
    // still moves it.
    const int n = ++LoaderBlockIndex;
    // Another path, such as a reply timeout or end, has already left the firmware mode, so this
    // tick stops the pacing and restores the line.
    if (s_.mode() != mode::LoaderFirmwareWrite) {
        s_.mode() = mode::Idle;
        t.Timer3.stop();
        t.Timer4.start();
        t.Timer_Prog_Write.stop();
        returnToIdleLine(s_);
        return;
    }
    if (n >= kAllSent) {
        finish();
        return;
    }
    // n is between 1 and BlockCount here, so index n - 1 lies inside blocks_.
    const Bytes& command = blocks_[static_cast<std::size_t>(n - 1)];
    // A block the file did not have is skipped; the pacer moves on by itself.
    if (command.empty()) return;
    sendCommand(s_, command);
    // Still the loader's one second, set at its entry.
    t.Timer3.start();
    s_.ui.ShowMessage_MY(progressNotice(n), 0);
    // The pacer stays stopped until onBlockAnswer accepts this block's answer and restarts it.
    t.Timer_Prog_Write.stop();
}

void FirmwareTransfer::onBlockAnswer(const Bytes& packet) {
    NamedTimers& t = s_.timers;
    const int n = LoaderBlockIndex;
    // The range check guards the blocks_ index below; any answer other than OK ends the update.
    if (packet != "OK" || n < 1 || n > BlockCount) {
        s_.mode() = mode::Idle;
        s_.ui.ShowMessage_MY("Ошибка записи", 1);
        end(UpdateOutcome::WriteRejected);
        return;
    }
    t.Timer4.stop();
    t.Timer3.stop();
    t.Timer_Prog_Write.stop();

    const int k = n - 1;
    const Bytes answer = readBack(k);
    // The read-back is rebuilt in the shape of a write command: 'W', the block index, then up to
    // BlockSize bytes from offset 2 of the answer. It can then be compared directly with the
    // stored command, and a short answer gives a shorter command and so a mismatch.
    Bytes readCommand{'W', static_cast<char>(k)};
    if (answer.size() > 2) readCommand += answer.substr(2, BlockSize);
    if (readCommand != blocks_[static_cast<std::size_t>(k)]) {
        s_.ui.ShowMessage_MY(blockWrongText(n), 0);
        // With kMaxResends at 10, wrong read-backs 1 to 10 each lead to a resend and the 11th ends
        // the update; a right read-back resets the count.
        if (++failures_ > kMaxResends) {
            // The loader keeps running, so the update can be started again from the start.
            s_.mode() = mode::Idle;
            s_.ui.ShowMessage_MY(blockWrongText(n) + "\r\nОбновление программы не выполнено: блок не удалось записать после " +
                                     std::to_string(kMaxResends) +
                                     " повторов. Прибор остался в режиме загрузчика, запись можно начать заново.",
                                 1);
            end(UpdateOutcome::BlockNeverRight);
            return;
        }
        // The next pacing step sends the same block again.
        --LoaderBlockIndex;
    } else {
        failures_ = 0;
    }
    // After this 10 ms pause, the pacer's next tick, 200 ms later, raises the counter to the next
    // block or back to the same one.
    s_.clock.sleep(10);
    t.Timer_Prog_Write.start();
}

Bytes FirmwareTransfer::readBack(int k) {
    // The answer is read here, not by the framer.
    DirectReadScope direct(s_);
    // Both buffers are emptied before the request, so leftover bytes are not taken for the answer.
    tryPort(s_, [&] { s_.ComPort1.PurgeBuffers(true, true); });
    sendCommand(s_, Bytes{'R', static_cast<char>(k)});
    s_.clock.sleep(100);
    // An answer arriving in pieces is judged on all of them together.
    Bytes gathered;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        // Each read asks only for the bytes still missing up to kReadBackSize, so anything past
        // that stays unread.
        gathered += readSome(s_, kReadBackSize - gathered.size());
        // Gathering stops at the full size or at exactly BlockSize bytes. Otherwise, after 100
        // attempts whose sleeps alone add up to about 1.1 s, whatever has arrived is returned.
        if (gathered.size() >= kReadBackSize || gathered.size() == BlockSize) break;
        s_.breathe();
        s_.clock.sleep(10);
    }
    return gathered;
}

bool FirmwareTransfer::awaitText(BytesView text, int attempts) {
    Bytes gathered;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // The reads accumulate, so a text split across two reads is still found.
        gathered += readSome(s_, 100);
        s_.breathe();
        if (gathered.find(text) != Bytes::npos) return true;
        // The wait is bounded by attempts times 100 ms of sleep: 10000 attempts allow about 1000
        // s, 100 about 10 s, 10 about 1 s.
        s_.clock.sleep(100);
    }
    return false;
}

void FirmwareTransfer::finish() {
    NamedTimers& t = s_.timers;
    SerialPort& port = s_.ComPort1;
    // The controller's answers from here on are read directly.
    DirectReadScope direct(s_);
    // Every transfer timer is stopped so that no tick or timeout runs during the restart.
    for (Timer* timer : {&t.Timer_Write1, &t.Timer_Prog_Write, &t.Timer3, &t.Timer4}) timer->stop();
    port.ClosePort();
    s_.clock.sleep(10);
    tryPort(s_, [&] { port.OpenPort(); });
    t.Timer3.stop();
    t.Timer4.stop();
    s_.clock.sleep(10);

    // On a port that is not connected the DTR step is skipped rather than counted as a failure.
    if (port.Connected() && !tryPort(s_, [&] { port.SetDtrLine(true); })) {
        s_.ui.inform("Ошибка DTR порта");
        end(UpdateOutcome::DtrFailed);
        return;
    }
    s_.clock.sleep(10);
    // The person takes the loader jumper off, so the restart below runs the new firmware.
    s_.ui.inform("Удалите перемычку");
    if (port.Connected() && !tryPort(s_, [&] { port.SetDtrLine(false); })) {
        s_.ui.inform("Ошибка DTR порта.");
        end(UpdateOutcome::DtrFailed);
        return;
    }
    tryPort(s_, [&] { port.SetBaudRate(BaudRate::br38400); });
    for (Timer* timer : {&t.Timer3, &t.Timer4, &t.Timer_Prog_Write, &t.Timer_Prog}) timer->stop();
    purgeSequence(s_, 10, 10, 10);

    s_.ui.ShowMessage_MY("перезапуск прибора...(п.1)", 0);
    s_.clock.sleep(100);
    port.ClosePort();
    s_.clock.sleep(1000);
    tryPort(s_, [&] { port.OpenPort(); });
    s_.clock.sleep(1000);
    s_.ui.ShowMessage_MY("перезапуск прибора...(п.2)", 0);
    s_.clock.sleep(300);
    s_.ui.ShowMessage_MY("перезапуск прибора...(п.3)", 0);

    // Each step waits for its own text answer, and a missing answer ends the update with an
    // outcome that tells how far it got.
    sendCommand(s_, "@CNFG\r");
    s_.clock.sleep(100);
    const bool started = awaitText("Update Config: start", 10000);
    s_.clock.sleep(100);
    s_.ui.ShowMessage_MY("перезапуск прибора...(п.4)", 0);
    if (!started) {
        s_.ui.ShowMessage_MY("Запись программы завершена...\r\nК сожалению не удалось очистить память конфигурации.", 0);
        end(UpdateOutcome::ConfigNotCleared);
        return;
    }

    s_.clock.sleep(10);
    sendCommand(s_, "@CLEAR\r");
    s_.clock.sleep(100);
    const bool cleared = awaitText("CLEAR OK", 100);
    s_.ui.ShowMessage_MY("перезапуск прибора...(п.5)", 0);
    if (!cleared) {
        s_.ui.ShowMessage_MY(std::string("Ошибка при удалении предыдующей конфигурации...\r\n       ") + kRepeat, 0);
        end(UpdateOutcome::ClearFailed);
        return;
    }

    s_.clock.sleep(300);
    sendCommand(s_, "E\r");
    s_.clock.sleep(200);
    const bool stopped = awaitText("Update Config: stop", 10);
    s_.ui.ShowMessage_MY("перезапуск прибора...(п.6)", 0);
    s_.Gauge1.hide();
    // Without the stop answer, E is sent once more, the write is still reported as finished, and
    // the outcome is NoStopAnswer.
    if (!stopped) {
        s_.ui.ShowMessage_MY(std::string("НЕт ответа о снятии режима записи\r\n") + kRepeat, 0);
        sendCommand(s_, "E\r");
    }
    s_.ui.ShowMessage_MY("Запись программы завершена", 0);
    end(stopped ? UpdateOutcome::Completed : UpdateOutcome::NoStopAnswer);
}

}  // namespace karvelon::loader
