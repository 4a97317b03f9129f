/*
 * Tests the virtual clock that runs scheduled callbacks in simulated time, the repeating timer
 * built on it, and the named set of timers. Events due at the same time run in the order they were
 * scheduled. advance runs due events as time moves, sleep moves time without running them, and
 * runUntil stops when its condition holds or its limit passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/named_timers.h"
#include "runtime/timer.h"
#include "runtime/virtual_clock.h"

using namespace karvelon;

TEST(VirtualClock, EventsRunInTimeOrderThenScheduleOrder) {
    VirtualClock clock;
    std::string order;
    clock.schedule(20, [&] { order += 'c'; });
    clock.schedule(10, [&] { order += 'a'; });
    clock.schedule(10, [&] { order += 'b'; });
    // Advancing to 15 runs both events due at 10, in scheduling order, but not the one due at 20.
    clock.advance(15);
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(clock.now(), 15);
    clock.advance(5);
    EXPECT_EQ(order, "abc");
}

TEST(VirtualClock, SleepPassesTimeWithoutRunningEventsUntilProcessEvents) {
    VirtualClock clock;
    int runs = 0;
    clock.schedule(10, [&] { ++runs; });
    clock.sleep(50);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(clock.now(), 50);
    clock.processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(clock.now(), 50);  // an overdue event runs late, time does not go back
}

TEST(VirtualClock, CancelledEventNeverRuns) {
    VirtualClock clock;
    int runs = 0;
    auto id = clock.schedule(10, [&] { ++runs; });
    clock.cancel(id);
    clock.cancel(id);  // twice is harmless
    clock.advance(100);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(clock.pendingEvents(), 0u);
}

TEST(VirtualClock, RunUntilStopsWhenConditionHoldsOrLimitPasses) {
    VirtualClock clock;
    bool flag = false;
    clock.schedule(300, [&] { flag = true; });
    // The event at 300 lies past the limit of 200, so the run stops at 200 with the condition
    // still false. The second call's limit is counted from 200 and reaches 400, so the event fires
    // at 300.
    EXPECT_FALSE(clock.runUntil([&] { return flag; }, 200));
    EXPECT_EQ(clock.now(), 200);
    EXPECT_TRUE(clock.runUntil([&] { return flag; }, 200));
    EXPECT_EQ(clock.now(), 300);
}

TEST(Timer, FiresEveryIntervalWhileEnabled) {
    VirtualClock clock;
    std::vector<Millis> fired;
    Timer t(clock, "T", 1000, [&] { fired.push_back(clock.now()); });
    t.start();
    clock.advance(3500);
    // Ticks land at 1000, 2000 and 3000; the next one would be at 4000, which is past 3500.
    EXPECT_EQ(fired, (std::vector<Millis>{1000, 2000, 3000}));
    t.stop();
    clock.advance(5000);
    EXPECT_EQ(fired.size(), 3u);
}

TEST(Timer, StartRestartsTheCountAndHandlerMayStopItself) {
    VirtualClock clock;
    int fired = 0;
    Timer t(clock, "T", 1000);
    t.setHandler([&] { ++fired; t.stop(); });
    t.start();
    clock.advance(900);
    // Restarting at 900 moves the first tick to 1900, so reaching 1800 fires nothing and reaching
    // 2000 fires once.
    t.start();  // counted afresh from 900
    clock.advance(900);
    EXPECT_EQ(fired, 0);
    clock.advance(200);
    EXPECT_EQ(fired, 1);
    clock.advance(5000);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t.enabled());
}

TEST(Timer, NewIntervalAppliesAtOnce) {
    VirtualClock clock;
    std::vector<Millis> fired;
    Timer t(clock, "T", 10000, [&] { fired.push_back(clock.now()); });
    t.start();
    clock.advance(500);
    // The count restarts at 500 with the new interval, so the only tick by 2100 falls at 1500;
    // 10500 and 2500 are both later.
    t.setInterval(1000);
    clock.advance(1600);
    EXPECT_EQ(fired, (std::vector<Millis>{1500}));
}

TEST(NamedTimers, StatusMarksListRunningTimersInFixedOrder) {
    VirtualClock clock;
    NamedTimers timers(clock);
    EXPECT_EQ(timers.runningMarks(), "");
    timers.Timer_Prog_Read.start();
    timers.Timer4.start();
    timers.Timer_control.start();
    timers.Timer1.start();
    // The marks follow a fixed order, not the order of starting: timer 1, timer 4, control, then
    // program read.
    EXPECT_EQ(timers.runningMarks(), " 1 4 CC R");
    EXPECT_EQ(timers.Timer3.interval(), 10000);
}
