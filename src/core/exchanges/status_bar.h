#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "exchanges/device_session.h"

namespace karvelon {

// What the status bar's five panels say, refreshed every second by the window and printed
// by the command line:
//   0  the port, open or closed, with what the exchange is doing;
//   1  the port a controller answered on ("соединен с COM3"), as the connection wrote it;
//   2  exchange mode : loader step : loader request;
//   3  the running timers;
//   4  the time of day.
class StatusBar {
public:
    struct Inputs {
        std::string connectedText;  // panel 1 as the connection last wrote it
        int loaderBlock = 0;        // the loader's block counter
        int secondsOfDay = 0;       // local time, seconds since midnight
    };

    // Reads the session; remembers the byte-line total of the last pass that completed, the
    // base of the read and write percentages.
    std::array<std::string, 5> texts(const DeviceSession& s, const Inputs& in);

private:
    std::size_t lastPassTotal_ = 0;
};

// Panel 0's activity for `mode`: the read and write percentages over the byte lines, the
// loader's over its blocks; empty for a mode without an activity.
std::string activityText(ExchangeMode mode, std::size_t linesEmitted, std::size_t lastPassTotal, int loaderBlock);

// "hh:mm:ss".
std::string timeOfDayText(int secondsOfDay);

}  // namespace karvelon
