/*
 * Simulates time for scheduled callbacks: events_ orders them by due time and then by id, and
 * times_ maps each id back to its time so cancel can find the entry. Only sleep, advance, runUntil
 * and runNext move time, and all but sleep run due events through runDue.
 */
#include "runtime/virtual_clock.h"

#include <algorithm>

namespace karvelon {

Clock::EventId VirtualClock::schedule(Millis delay, Callback callback) {
    const EventId id = nextId_++;
    const Millis at = now_ + std::max<Millis>(delay, 0);
    // Ids only grow, so events due at the same moment run in the order they were scheduled.
    events_.emplace(Key{at, id}, std::move(callback));
    times_.emplace(id, at);
    return id;
}

void VirtualClock::cancel(EventId id) {
    auto t = times_.find(id);
    if (t == times_.end()) return;
    events_.erase(Key{t->second, id});
    times_.erase(t);
}

void VirtualClock::sleep(Millis ms) { now_ += std::max<Millis>(ms, 0); }

void VirtualClock::processEvents() { runDue(now_); }

void VirtualClock::runDue(Millis until) {
    while (!events_.empty()) {
        auto first = events_.begin();
        if (first->first.at > until) break;
        const Key key = first->first;
        Callback cb = std::move(first->second);
        // Removed before the call, so a callback may cancel or reschedule itself without meeting a
        // stale entry.
        events_.erase(first);
        times_.erase(key.seq);
        // An overdue event (its time passed during a blocking pause) runs late, at now().
        now_ = std::max(now_, key.at);
        cb();
    }
}

void VirtualClock::advance(Millis ms) {
    const Millis until = now_ + std::max<Millis>(ms, 0);
    runDue(until);
    now_ = std::max(now_, until);
}

bool VirtualClock::runUntil(const std::function<bool()>& done, Millis limit) {
    const Millis until = now_ + limit;
    if (done()) return true;
    while (!events_.empty() && events_.begin()->first.at <= until) {
        runDue(std::max(now_, events_.begin()->first.at));
        if (done()) return true;
    }
    now_ = std::max(now_, until);
    return done();
}

bool VirtualClock::runNext() {
    if (events_.empty()) return false;
    runDue(std::max(now_, events_.begin()->first.at));
    return true;
}

}  // namespace karvelon
