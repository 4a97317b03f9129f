/*
 * Takes the firmware update from its button to the start of the block transfer and owns the
 * FirmwareTransfer that carries it on. BitBtn6Click prepares the blocks, opens the port and pulses
 * DTR around the jumper question, then switches to 115200 baud and starts Timer_Prog. Each
 * Timer_ProgTimer tick sends the banner while the mode is LoaderRequested or LoaderBanner.
 * onLoaderAnswer reads the loader's reply and starts the transfer pacer, resets a loader that is
 * in configuration mode, or gives up. Reply timeouts in the three loader modes reach ended through
 * hooks on the reply timers.
 */
#include "loader/loader_entry.h"

#include "exchanges/dialogue_port.h"
#include "loader/loader_port.h"

namespace karvelon::loader {

namespace {

// The loader must answer the hail within a second.
constexpr Millis kLoaderReplyTimeout = 1000;

}  // namespace

LoaderEntry::LoaderEntry(DeviceSession& session, ReplyTimers& replyTimers)
    : s_(session), replyTimers_(replyTimers), transfer_(session) {
    s_.timers.Timer_Prog.setHandler([this] { Timer_ProgTimer(); });
    s_.dispatcher.setBranch(mode::LoaderBanner, [this](const Bytes& p) { onLoaderAnswer(p); });
    // The reply timer has said what happened; the line goes back to normal.
    auto noLoader = [this] { ended(UpdateOutcome::NoLoader); };
    replyTimers_.setTimeoutHook(mode::LoaderRequested, noLoader);
    replyTimers_.setTimeoutHook(mode::LoaderBanner, noLoader);
    replyTimers_.setTimeoutHook(mode::LoaderFirmwareWrite, [this] { ended(UpdateOutcome::TimedOut); });
}

// Clearing the handler, branch and hooks keeps them from calling into a destroyed entry.
LoaderEntry::~LoaderEntry() {
    s_.timers.Timer_Prog.stop();
    s_.timers.Timer_Prog.setHandler({});
    s_.dispatcher.setBranch(mode::LoaderBanner, {});
    for (ExchangeMode m : {mode::LoaderRequested, mode::LoaderBanner, mode::LoaderFirmwareWrite})
        replyTimers_.setTimeoutHook(m, {});
}

// Stores the outcome on the transfer, which holds it for callers, and restores the idle line
// settings.
void LoaderEntry::ended(UpdateOutcome o) {
    transfer_.setOutcome(o);
    returnToIdleLine(s_);
}

bool LoaderEntry::openPort() {
    // With no connected port name there is nothing to open.
    if (s_.ConnectedPortName.empty()) {
        s_.ui.inform("Нет соединения с устройством. Проверьте подключение");
        return false;
    }
    s_.ComPort1.SetPort(s_.ConnectedPortName);
    if (!tryPort(s_, [&] { s_.ComPort1.OpenPort(); })) {
        s_.ui.inform("Ошибка соединения с устройством. Проверьте подключение");
        return false;
    }
    if (!s_.ComPort1.Connected()) {
        s_.ui.inform("Ошибка соединения с портом. Проверьте подключение");
        return false;
    }
    return true;
}

void LoaderEntry::BitBtn6Click(const Prepare& prepare) {
    NamedTimers& t = s_.timers;
    // The probe, reply and closing timers are stopped first so that none of them touches the port
    // during the update.
    t.Timer4.stop();
    t.Timer3.stop();
    t.Timer1.stop();
    // An empty Prepare counts as a refusal.
    std::optional<BlockCommands> blocks = prepare ? prepare() : std::nullopt;
    if (!blocks) {
        transfer_.setOutcome(UpdateOutcome::PreparationFailed);
        return;
    }
    // The blocks are stored, which also resets the block counter, before the port is opened.
    transfer_.setBlocks(std::move(*blocks));
    if (!openPort()) {
        transfer_.setOutcome(UpdateOutcome::NoConnection);
        return;
    }

    SerialPort& port = s_.ComPort1;
    s_.LoaderRequest = 0;
    s_.mode() = mode::LoaderRequested;
    if (!tryPort(s_, [&] { port.SetDtrLine(true); })) {
        s_.ui.inform("Ошибка DTR порта");
        t.Timer4.start();
        ended(UpdateOutcome::DtrFailed);
        return;
    }
    s_.clock.sleep(10);

    // DTR raised before the question and lowered after it: the pulse restarts the controller
    // with the jumper fitted.
    const Answer a = s_.ui.ask(DialogKind::Confirmation, kJumperQuestion, {Answer::No, Answer::Ok});
    if (a != Answer::Ok) {
        // On "No" the DTR line is lowered without checking the result, since the update ends
        // either way.
        tryPort(s_, [&] { port.SetDtrLine(false); });
        s_.mode() = mode::Idle;
        t.Timer4.start();
        ended(UpdateOutcome::Declined);
        return;
    }
    if (!tryPort(s_, [&] { port.SetDtrLine(false); })) {
        s_.ui.inform("Ошибка DTR порта.");
        t.Timer4.start();
        ended(UpdateOutcome::DtrFailed);
        return;
    }
    s_.mode() = mode::LoaderRequested;
    // The loader's answers are framed by these delimiters at 115200 baud.
    s_.setDelimiters("\n\r", "\r\n");
    tryPort(s_, [&] { port.SetBaudRate(BaudRate::br115200); });
    transfer_.setOutcome(UpdateOutcome::Hailing);
    t.Timer_Prog.start();
    // The hail gets a one-second reply timeout; returnToIdleLine later sets it back to ten
    // seconds.
    t.Timer3.setInterval(kLoaderReplyTimeout);
    t.Timer3.start();
}

void LoaderEntry::Timer_ProgTimer() {
    NamedTimers& t = s_.timers;
    // The first tick moves LoaderRequested to LoaderBanner, and the banner goes out on every tick
    // until an answer or a timeout changes the mode.
    if (s_.mode() == mode::LoaderRequested || s_.mode() == mode::LoaderBanner) {
        s_.mode() = mode::LoaderBanner;
        sendCommand(s_, kBanner);
        return;
    }
    // Any other mode means the hail is over, so the timer stops itself and the closing timer
    // releases the port.
    s_.mode() = mode::Idle;
    t.Timer3.stop();
    t.Timer4.start();
    t.Timer_Prog.stop();
}

void LoaderEntry::onLoaderAnswer(const Bytes& packet) {
    NamedTimers& t = s_.timers;
    t.Timer_Prog.stop();
    t.Timer3.stop();
    SerialPort& port = s_.ComPort1;

    // Both spellings are accepted as the firmware-mode answer.
    if (packet == "update firmware" || packet == "update firware") {
        s_.mode() = mode::LoaderFirmwareWrite;
        s_.LoaderStep = mode::LoaderFirmwareWrite;
        // The port that answered becomes the connected port, and an empty name ends the update.
        s_.ConnectedPortName = port.Port();
        if (s_.ConnectedPortName.empty()) {
            s_.mode() = mode::Idle;
            s_.ui.ShowMessage_MY("Не установлено соединение", 1);
            t.Timer4.start();
            ended(UpdateOutcome::NoConnection);
            return;
        }
        if (onConnected) onConnected("соединен с " + s_.ConnectedPortName);
        // The timers that could use the port are stopped before the pacer starts.
        for (Timer* timer : {&t.Timer_control, &t.Timer1, &t.Timer4, &t.Timer3, &t.Timer_Prog_Read}) timer->stop();
        transfer_.setOutcome(UpdateOutcome::Transferring);
        t.Timer_Prog_Write.start();
        return;
    }

    if (packet == "update config") {
        // A loader in configuration mode takes no firmware: it is restarted and left alone.
        s_.mode() = mode::Idle;
        t.Timer3.stop();
        s_.clock.sleep(10);
        tryPort(s_, [&] { port.PurgeBuffers(true, true); });
        s_.clock.sleep(100);
        // A DTR pulse, then the break held for a second; ended releases the break again through
        // returnToIdleLine.
        tryPort(s_, [&] { port.SetDtrLine(true); });
        s_.clock.sleep(100);
        tryPort(s_, [&] { port.SetDtrLine(false); });
        s_.clock.sleep(100);
        tryPort(s_, [&] { port.SetBreakLine(true); });
        s_.clock.sleep(1000);
        ended(UpdateOutcome::LoaderInConfigMode);
        return;
    }

    // Anything else: the next hail tick sees the idle mode and stops the hail.
    s_.mode() = mode::Idle;
    // LoaderStep goes back to the requested stage.
    s_.LoaderStep = mode::LoaderRequested;
    t.Timer_Prog.start();
    t.Timer4.start();
    ended(UpdateOutcome::UnexpectedAnswer);
}

// Sends E with no line end, unlike the "E\r" in the transfer's closing sequence.
void LoaderEntry::DeInit_Loader() { sendCommand(s_, "E"); }

}  // namespace karvelon::loader
