#pragma once
#include <array>
#include <string>

#include "runtime/timer.h"

namespace karvelon {

// The timers shared by the exchanges, under the names the status bar and the dialogues use.
// Handlers are attached by the subsystems that own each timer's expiry.
struct NamedTimers {
    explicit NamedTimers(Clock& clock);

    Timer Timer1;            // port probe, one port per second
    Timer Timer2;            // status bar refresh
    Timer Timer3;            // reply timeout of the short dialogues
    Timer Timer4;            // closing timer: releases the port after a dialogue
    Timer Timer_control;     // terminal reply watch
    Timer Timer_Write1;      // clock-first write start
    Timer Timer_Read1;       // clock-first read start
    Timer Timer_Prog;        // loader banner watch
    Timer Timer_Prog_Write;  // firmware block pacer
    Timer Timer_Prog_Read;   // firmware read pacer
    Timer Timer_Pylt;        // remote registration watch

    // Status-bar panel 3: the running timers, each as its fixed mark, in this order.
    std::string runningMarks() const;
};

}  // namespace karvelon
