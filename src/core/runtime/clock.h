#pragma once
#include <cstdint>
#include <functional>

namespace karvelon {

using Millis = std::int64_t;

// Time and the event loop as the core sees them. The programs run on a real clock driven
// by the window system's event loop; tests run on a virtual clock where a ten-second
// timeout costs nothing and every run is the same.
class Clock {
public:
    using Callback = std::function<void()>;
    using EventId = std::uint64_t;

    virtual ~Clock() = default;

    // Milliseconds on a monotonic scale.
    virtual Millis now() const = 0;

    // Runs `callback` from the event loop once `delay` ms have passed. Events whose time has
    // come run in time order, events of the same time in the order they were scheduled.
    virtual EventId schedule(Millis delay, Callback callback) = 0;
    // Forgets a scheduled event; unknown or already-run ids are ignored.
    virtual void cancel(EventId id) = 0;

    // A fixed pause inside a blocking dialogue: time passes, no event runs meanwhile.
    virtual void sleep(Millis ms) = 0;

    // The one point where a blocking dialogue lets the window breathe: every event that is
    // due (timers, received data, repaints) runs before this returns.
    virtual void processEvents() = 0;
};

}  // namespace karvelon
