#pragma once
#include <functional>

#include "exchanges/device_session.h"

namespace karvelon {

// The configuration write ("Запись"): the section encoders check the pages and build the
// image; then, in one blocking dialogue, the GSM module's clock and alarm are set, the
// controller enters configuration mode, its stored configuration is erased, the 24 blocks
// are sent one byte at a time, each confirmed by "!00 OK", and the mode is left again. The
// dialogue reads the device's answers itself; the dispatcher sees nothing of them.
class ConfigWrite {
public:
    enum class Outcome {
        Written,      // every block confirmed and the mode left
        NotStarted,   // no port to talk on (the preamble said why); nothing sent
        Refused,      // an encoder refused its page (its message was shown); nothing sent
        NoStartLine,  // the device did not enter configuration mode
        NoClearOk,    // the device did not confirm erasing its configuration
        BlockRefused, // a block drew "ERROR" past the limit of attempts
        Unconfirmed,  // a block was never confirmed
        NoStopLine,   // every block written, but leaving the mode was not confirmed
    };

    // Reads and resends of one block share this limit.
    static constexpr int kAttemptLimit = 15;

    explicit ConfigWrite(DeviceSession& session);

    // The whole write; returns when it has ended. Every way out after the encoders leaves
    // the session idle, and once the device may be in configuration mode it is told to leave
    // it ("E\r").
    Outcome Button35Click();

    // The window's status-bar refresh, called between blocks.
    std::function<void()> refreshStatus;

private:
    void setClockAndAlarm();
    // Sends "@CNFG\r" or "@CLEAR\r" and waits for its answer: up to ten reads 100 ms apart,
    // judged on everything that came since the command.
    bool commandAnswered(BytesView command, BytesView answer);
    enum class BlockResult { Confirmed, Refused, Unconfirmed };
    BlockResult writeBlock(int n, BytesView command);
    void sendBlock(int n, BytesView command);
    bool leaveConfigMode();
    void endFailed(const std::string& message);

    DeviceSession& s_;
    Bytes lastRead_;
};

}  // namespace karvelon
