/*
 * Backs each scheduled callback with its own single-shot QTimer, parented to owner_ and keyed by
 * id in pending_. Both cancel and fire drop the entry and leave the timer to Qt's deferred delete,
 * so an id that has fired or been cancelled does nothing afterwards. now counts steady-clock
 * milliseconds since the clock was made.
 */
#include "qtport/qt_clock.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>
#include <thread>

namespace karvelon {

QtClock::QtClock() = default;

QtClock::~QtClock() {
    // Stops every timer still pending so none fires into a clock being torn down.
    for (auto& [id, p] : pending_) p.timer->stop();
}

Millis QtClock::now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 epoch_)
        .count();
}

Clock::EventId QtClock::schedule(Millis delay, Callback callback) {
    const EventId id = nextId_++;
    auto* timer = new QTimer(&owner_);
    timer->setSingleShot(true);
    // Coarse timers may fire 5% late; the device's pauses and timeouts are short and exact.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, &owner_, [this, id] { fire(id); });
    pending_.emplace(id, Pending{timer, std::move(callback)});
    // Delays are clamped to what QTimer accepts: a negative delay becomes 0, and anything beyond
    // the int maximum waits that maximum.
    const Millis ms = std::clamp<Millis>(delay, 0, std::numeric_limits<int>::max());
    timer->start(static_cast<int>(ms));
    return id;
}

void QtClock::cancel(EventId id) {
    auto found = pending_.find(id);
    if (found == pending_.end()) return;
    found->second.timer->stop();
    found->second.timer->deleteLater();
    pending_.erase(found);
}

void QtClock::fire(EventId id) {
    auto found = pending_.find(id);
    if (found == pending_.end()) return;
    // Forget the event before it runs: the callback may schedule or cancel, itself included.
    Callback callback = std::move(found->second.callback);
    found->second.timer->deleteLater();
    pending_.erase(found);
    callback();
}

void QtClock::sleep(Millis ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void QtClock::processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace karvelon
