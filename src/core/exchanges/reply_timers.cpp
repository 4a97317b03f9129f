/*
 * Gives the session's three shared timers their expiry handlers and decides, mode by mode, how a
 * timed-out dialogue is wound down. Timer3Timer reads the mode once and applies that mode's
 * ending: idle mode, 38400 baud, a confirmation, and sometimes a farewell command. It then runs
 * the hook a dialogue registered for that mode. Most endings leave the session idle with Timer4
 * armed. Timer4Timer then closes the port and stops every exchange timer. Timer2Timer separately
 * closes a port left open while idle.
 */
#include "exchanges/reply_timers.h"

namespace karvelon {

ReplyTimers::ReplyTimers(DeviceSession& session) : s_(session) {
    s_.timers.Timer2.setHandler([this] { Timer2Timer(); });
    s_.timers.Timer3.setHandler([this] { Timer3Timer(); });
    s_.timers.Timer4.setHandler([this] { Timer4Timer(); });
    s_.timers.Timer2.start();
}

ReplyTimers::~ReplyTimers() {
    // The handlers capture this, so each timer is stopped and its handler cleared before the
    // object goes.
    for (Timer* t : {&s_.timers.Timer2, &s_.timers.Timer3, &s_.timers.Timer4}) {
        t->stop();
        t->setHandler({});
    }
}

// A later call for the same mode replaces the hook. An empty function removes it in effect, since
// runHook skips empty entries.
void ReplyTimers::setTimeoutHook(ExchangeMode mode, std::function<void()> hook) { hooks_[mode] = std::move(hook); }

void ReplyTimers::runHook(ExchangeMode mode) {
    auto found = hooks_.find(mode);
    if (found != hooks_.end() && found->second) found->second();
}

void ReplyTimers::endQuietly() {
    s_.mode() = mode::Idle;
    s_.timers.Timer4.start();
    s_.timers.Timer3.stop();
}

void ReplyTimers::setIdleBaud() {
    try {
        s_.ComPort1.SetBaudRate(BaudRate::br38400);
    } catch (const PortError&) {
        // The port is going away anyway; the next exchange opens it afresh at this speed.
    }
}

void ReplyTimers::baudReset() {
    s_.mode() = mode::Idle;
    setIdleBaud();
}

void ReplyTimers::ask(const std::string& text) {
    s_.ui.ask(DialogKind::Confirmation, text, {Answer::Yes});
    endQuietly();
}

void ReplyTimers::writeIgnoringErrors(BytesView command) {
    try {
        if (s_.ComPort1.Connected()) s_.ComPort1.WriteCommand(command);
    } catch (const PortError&) {
        // A device that stopped answering may have taken the port with it; the timeout's
        // message says what matters.
    }
}

void ReplyTimers::Timer3Timer() {
    NamedTimers& t = s_.timers;
    // Resetting the interval here means a dialogue that changed the timeout leaves the next one
    // with the 10-second default.
    t.Timer3.setInterval(10000);
    s_.setDelimiters("\n\r", "\r\n");
    // The mode is captured before the cases change it, so the hook below still runs for the mode
    // that timed out.
    const ExchangeMode timedOut = s_.mode();
    switch (timedOut) {
        case mode::PostBanner:
        case mode::Operator:
            endQuietly();
            break;
        case mode::Writing:
            baudReset();
            ask("Превышен период ожидания ответа устройства.");
            break;
        case mode::Reading:
            baudReset();
            ask("НЕТ ответа о окончании записи в устройство");
            break;
        case mode::ThermoCode:
            baudReset();
            ask("НЕТ ответа от ТЕРМОДАТЧИКА");
            break;
        case mode::KeyCode:
            baudReset();
            t.Timer3.stop();
            ask("НЕТ ответа при чтении ТМ ключей");
            break;
        case mode::KeyInfo:
            baudReset();
            ask("Превышен период ожидания ответа устройства.\r\nНет информации о ключе.");
            break;
        case mode::RemoteRegistration:
            s_.mode() = mode::Idle;
            // Timer_Pylt is stopped too, so the registration window cannot expire on a dialogue
            // that has already ended.
            t.Timer_Pylt.stop();
            setIdleBaud();
            ask("НЕТ ответа о готовности к чтению пультов");
            break;
        case mode::SensorWrite:
            s_.mode() = mode::Idle;
            setIdleBaud();
            ask("НЕТ ответа от прибора. (БПД)");
            break;
        case mode::OutputTest:
            s_.mode() = mode::Idle;
            // Tells the device to leave its test state. The message is closed without asking for
            // confirmation.
            writeIgnoringErrors("@TEST0");
            setIdleBaud();
            s_.ui.closeMessage();
            t.Timer4.start();
            t.Timer3.stop();
            break;
        case mode::RemoteDeletion:
            setIdleBaud();
            ask("Ошибка удаления пультов. сбой инициализации адресов памяти!!! ");
            break;
        case mode::RemoteDeletionCheck:
            setIdleBaud();
            ask("Ошибка удаления пультов. Ошибка при удалении!!! ");
            break;
        case mode::LoaderBanner:
            baudReset();
            ask("LOADER. Нет активизации!!! ");
            break;
        case mode::LoaderConfigWrite:
        case mode::LoaderFirmwareWrite:
        case mode::LoaderConfigRead:
        case mode::LoaderFirmwareRead:
            if (timedOut == mode::LoaderFirmwareRead) baudReset();
            s_.mode() = mode::Idle;
            // The loader is told to leave before the line goes back to the usual speed.
            writeIgnoringErrors("E");
            setIdleBaud();
            ask("LOADER. Превышен период ожидания ответа устройства.");
            break;
        default:
            // Any mode not listed, RemoteTable among them, drops to idle at 38400 and lets Timer4
            // close the port.
            baudReset();
            t.Timer4.start();
            t.Timer3.stop();
            break;
    }
    // Hooks run after ask has returned, so the window is restored only once the user has confirmed
    // the message.
    runHook(timedOut);
    s_.ui.closeMessage();
}

void ReplyTimers::Timer4Timer() {
    NamedTimers& t = s_.timers;
    s_.setDelimiters("\n\r", "\r\n");
    const ExchangeMode m = s_.mode();
    const bool open = s_.ComPort1.Connected();
    if (m == mode::PostBanner || m == mode::Operator || (m == mode::Idle && open)) {
        s_.mode() = mode::PortClosed;
        s_.ComPort1.ClosePort();
        setIdleBaud();
        t.Timer4.stop();
    }
    // Whatever branch ran, the session ends idle with the loader counters zeroed and every
    // exchange timer stopped, Timer4 included, so one arming gives one closing.
    s_.mode() = mode::Idle;
    s_.LoaderStep = 0;
    s_.LoaderRequest = 0;
    for (Timer* timer : {&t.Timer3, &t.Timer_Prog_Write, &t.Timer_Prog, &t.Timer_Prog_Read, &t.Timer4}) timer->stop();
}

void ReplyTimers::Timer2Timer() {
    if (s_.mode() == mode::Idle && s_.ComPort1.Connected()) {
        s_.mode() = mode::PortClosed;
        s_.ComPort1.ClosePort();
        if (onIdleClosed) onIdleClosed();
    }
    // The status tick runs on every expiry, whether or not the port was closed.
    if (onStatusTick) onStatusTick();
}

}  // namespace karvelon
