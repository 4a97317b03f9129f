#pragma once
#include <functional>
#include <map>
#include <utility>

#include "runtime/clock.h"

namespace karvelon {

// Virtual time for tests and for the in-process virtual controller. Nothing happens by
// itself: the test moves time on with advance() or runUntil(), and events run on the way
// in time order. A blocking dialogue's sleep() moves time without running events, as a
// real fixed pause does; processEvents() runs what has come due.
class VirtualClock final : public Clock {
public:
    Millis now() const override { return now_; }
    EventId schedule(Millis delay, Callback callback) override;
    void cancel(EventId id) override;
    void sleep(Millis ms) override;
    void processEvents() override;

    // Moves time on by `ms`, running each event at its own time.
    void advance(Millis ms);
    // Runs events until `done` holds or `limit` ms have passed; true if `done` held.
    bool runUntil(const std::function<bool()>& done, Millis limit);
    // Moves time on to the next scheduled event and runs everything due then; false if none.
    bool runNext();

    std::size_t pendingEvents() const { return events_.size(); }

private:
    struct Key {
        Millis at;
        EventId seq;
        bool operator<(const Key& o) const { return std::pair(at, seq) < std::pair(o.at, o.seq); }
    };
    // Runs every event due at or before `until`, moving now() to each event's time.
    void runDue(Millis until);

    Millis now_ = 0;
    EventId nextId_ = 1;
    std::map<Key, Callback> events_;
    std::map<EventId, Millis> times_;
};

}  // namespace karvelon
