#pragma once
#include <QObject>
#include <QTimer>
#include <chrono>
#include <map>

#include "runtime/clock.h"

namespace karvelon {

// The real clock, on the Qt event loop of the thread that made it: scheduled callbacks are
// single-shot timers, a fixed pause blocks the thread with no event handled, and letting the
// window breathe processes the pending events.
class QtClock final : public Clock {
public:
    QtClock();
    ~QtClock() override;
    QtClock(const QtClock&) = delete;
    QtClock& operator=(const QtClock&) = delete;

    Millis now() const override;
    EventId schedule(Millis delay, Callback callback) override;
    void cancel(EventId id) override;
    void sleep(Millis ms) override;
    void processEvents() override;

private:
    struct Pending {
        QTimer* timer;
        Callback callback;
    };
    void fire(EventId id);

    QObject owner_;  // parent of every timer, so none outlives the clock
    std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
    EventId nextId_ = 1;
    std::map<EventId, Pending> pending_;
};

}  // namespace karvelon
