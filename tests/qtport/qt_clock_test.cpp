/*
 * Tests QtClock against a live Qt event loop: callbacks fire in due-time order from the loop, a
 * cancelled callback never fires, sleep lets wall time pass without dispatching anything, and a
 * callback may cancel and reschedule itself. runUntil pumps events until a condition holds or ten
 * seconds pass.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <string>

#include "qtport/qt_clock.h"

using namespace karvelon;

namespace {

// Lets the event loop run until `done`, with a limit that only guards against a hang.
template <typename Done>
bool runUntil(Done done) {
    // The ten-second deadline only stops a hang; a false return fails the caller's ASSERT.
    QDeadlineTimer limit(10'000);
    while (!done()) {
        if (limit.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

}  // namespace

TEST(QtClock, CallbacksRunFromTheEventLoopInTimeOrder) {
    QtClock clock;
    std::string order;
    clock.schedule(40, [&] { order += 'c'; });
    clock.schedule(5, [&] { order += 'a'; });
    const auto cancelled = clock.schedule(10, [&] { order += 'x'; });
    clock.schedule(20, [&] { order += 'b'; });
    clock.cancel(cancelled);
    clock.cancel(cancelled);  // a second cancel is ignored

    // Only three of the four callbacks run because 'x' was cancelled; they follow the delays 5, 20
    // and 40, not the order they were scheduled in.
    ASSERT_TRUE(runUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, "abc");
}

TEST(QtClock, SleepLetsTimePassWithoutRunningEvents) {
    QtClock clock;
    int runs = 0;
    clock.schedule(1, [&] { ++runs; });
    const Millis before = clock.now();
    clock.sleep(30);
    EXPECT_GE(clock.now() - before, 30);
    EXPECT_EQ(runs, 0);
    // The 1 ms callback was due during the sleep but runs only when processEvents dispatches it.
    clock.processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(QtClock, CallbackMayScheduleAndCancelItself) {
    QtClock clock;
    int runs = 0;
    Clock::EventId self = 0;
    self = clock.schedule(1, [&] {
        ++runs;
        clock.cancel(self);  // already forgotten: harmless
        if (runs < 3) self = clock.schedule(1, [&] { ++runs; });
    });
    ASSERT_TRUE(runUntil([&] { return runs >= 2; }));
    // Exactly two runs: the first reschedules once, and the second is a plain increment that
    // schedules nothing.
    EXPECT_EQ(runs, 2);
}
