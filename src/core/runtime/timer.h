#pragma once
#include <functional>
#include <string>

#include "runtime/clock.h"

namespace karvelon {

// A periodic timer on the injected clock: while enabled it fires every `interval` ms, from
// the event loop. The handler may stop, restart or re-time the timer, itself included.
class Timer {
public:
    Timer(Clock& clock, std::string name, Millis interval, std::function<void()> onTimeout = {});
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Starts counting a full interval from now, also when already running.
    void start();
    void stop();
    bool enabled() const { return enabled_; }

    // A new interval takes effect at once: a running timer counts it afresh from now.
    void setInterval(Millis interval);
    Millis interval() const { return interval_; }

    void setHandler(std::function<void()> onTimeout) { onTimeout_ = std::move(onTimeout); }
    const std::string& name() const { return name_; }

private:
    void arm();
    void fire();

    Clock& clock_;
    std::string name_;
    Millis interval_;
    std::function<void()> onTimeout_;
    bool enabled_ = false;
    Clock::EventId pending_ = 0;
    bool hasPending_ = false;
};

}  // namespace karvelon
