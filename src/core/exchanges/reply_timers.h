#pragma once
#include <functional>
#include <map>
#include <string>

#include "exchanges/device_session.h"

namespace karvelon {

// The expiries of the timers every dialogue shares, as handlers on the session's timers:
// - Timer3, the reply timeout: a dialogue whose answer does not come within its interval
//   (10 s unless the dialogue set another) is ended with its mode's message;
// - Timer4, the closing timer: one second after a dialogue ended it closes the port and
//   returns the session to idle;
// - Timer2, the status tick: an idle session that still has the port open closes it.
// The window hangs its own work on the hooks (controls a timed-out dialogue restores, the
// status bar refresh).
class ReplyTimers {
public:
    // Installs the handlers and starts Timer2, which runs from program start.
    explicit ReplyTimers(DeviceSession& session);
    ~ReplyTimers();
    ReplyTimers(const ReplyTimers&) = delete;
    ReplyTimers& operator=(const ReplyTimers&) = delete;

    // What the window does besides when a dialogue of `mode` times out (the key-reading panel
    // taken down, the page tree enabled again, a test button back to black...). Runs after
    // the mode's message was confirmed.
    void setTimeoutHook(ExchangeMode mode, std::function<void()> hook);

    // Runs at the end of every Timer2 tick (status bar, clock fields, repaint).
    std::function<void()> onStatusTick;
    // Runs when the status tick finds the port open in idle and closes it: the window
    // enables its "Запись" and "Чтение" buttons again.
    std::function<void()> onIdleClosed;

    // The handlers themselves, under the system's names.
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();

private:
    void endQuietly();
    void baudReset();
    void setIdleBaud();
    // A confirmation with a single "Да": whatever the answer, the dialogue ends quietly.
    void ask(const std::string& text);
    void writeIgnoringErrors(BytesView command);
    void runHook(ExchangeMode mode);

    DeviceSession& s_;
    std::map<ExchangeMode, std::function<void()>> hooks_;
};

}  // namespace karvelon
