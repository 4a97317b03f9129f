/*
 * Builds the shared timers on one clock with their default intervals, and lists the running ones
 * as status-bar marks.
 */
#include "runtime/named_timers.h"

#include <utility>

namespace karvelon {

// Intervals are in ms: the hail ticks every 100, the block pacer every 200, and the reply timeout
// starts at ten seconds.
NamedTimers::NamedTimers(Clock& clock)
    : Timer1(clock, "Timer1", 1000),
      Timer2(clock, "Timer2", 1000),
      Timer3(clock, "Timer3", 10000),
      Timer4(clock, "Timer4", 1000),
      Timer_control(clock, "Timer_control", 300),
      Timer_Write1(clock, "Timer_Write1", 5),
      Timer_Read1(clock, "Timer_Read1", 5),
      Timer_Prog(clock, "Timer_Prog", 100),
      Timer_Prog_Write(clock, "Timer_Prog_Write", 200),
      Timer_Prog_Read(clock, "Timer_Prog_Read", 200),
      Timer_Pylt(clock, "Timer_Pylt", 32000) {}

std::string NamedTimers::runningMarks() const {
    // Marks appear in table order; Timer_Pylt has no entry, so it never shows.
    const std::pair<const Timer*, const char*> marks[] = {
        {&Timer1, " 1"},           {&Timer2, " 2"},          {&Timer3, " 3"},
        {&Timer4, " 4"},           {&Timer_control, " CC"},  {&Timer_Write1, " W-"},
        {&Timer_Read1, " R-"},     {&Timer_Prog, " P"},      {&Timer_Prog_Write, " W"},
        {&Timer_Prog_Read, " R"},
    };
    std::string text;
    for (const auto& [timer, mark] : marks)
        if (timer->enabled()) text += mark;
    return text;
}

}  // namespace karvelon
