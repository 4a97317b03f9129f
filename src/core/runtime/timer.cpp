#include "runtime/timer.h"

namespace karvelon {

Timer::Timer(Clock& clock, std::string name, Millis interval, std::function<void()> onTimeout)
    : clock_(clock), name_(std::move(name)), interval_(interval), onTimeout_(std::move(onTimeout)) {}

Timer::~Timer() { stop(); }

void Timer::start() {
    enabled_ = true;
    arm();
}

void Timer::stop() {
    enabled_ = false;
    if (hasPending_) {
        clock_.cancel(pending_);
        hasPending_ = false;
    }
}

void Timer::setInterval(Millis interval) {
    interval_ = interval;
    if (enabled_) arm();
}

void Timer::arm() {
    if (hasPending_) clock_.cancel(pending_);
    pending_ = clock_.schedule(interval_ > 0 ? interval_ : 1, [this] { fire(); });
    hasPending_ = true;
}

void Timer::fire() {
    hasPending_ = false;
    if (!enabled_) return;
    // Re-arm before the handler runs so that a handler that stops or restarts the timer has
    // the last word.
    arm();
    if (onTimeout_) onTimeout_();
}

}  // namespace karvelon
