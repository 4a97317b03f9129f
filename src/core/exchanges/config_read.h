#pragma once
#include "config/configuration_image.h"
#include "exchanges/device_session.h"
#include "link/serial_port.h"

namespace karvelon {

// The configuration read ("Чтение"): in one blocking dialogue it asks the GSM module for
// its clock and alarm, puts the controller into configuration mode, reads the 24 blocks
// with their checksums and retries, leaves the mode and hands the image to the editor.
// The dialogue reads the port itself from its first command on; the dispatcher sees
// nothing of it.
class ConfigRead {
public:
    enum class Outcome {
        Read,           // the editor holds the device's configuration
        NotStarted,     // no port to talk on (the preamble said why); nothing sent
        NoStartLine,    // the device did not enter configuration mode
        BlockFailed,    // a block failed all its attempts
    };

    // A block is given up after this many failed attempts.
    static constexpr int kAttemptsPerBlock = 12;

    explicit ConfigRead(DeviceSession& session);

    // The whole read; returns when it has ended. Whatever the outcome, the port's idle
    // timeouts are back, the session is idle and, unless the read completed, the editor is
    // exactly as it was.
    Outcome Button36Click();

    // While the blocks are read a read waits for its bytes: 50 ms between bytes, and at
    // most 100 ms plus 70 ms per byte asked for. Writes run within 100 ms plus 60 ms per byte.
    static PortTimeouts exchangeTimeouts();
    // After the read every read returns at once with what is queued, and writes take no
    // practical time limit.
    static PortTimeouts afterReadTimeouts();

private:
    // The module's answers to the clock and alarm questions, kept until the read completes.
    struct ModuleReplies {
        Bytes clock;
        Bytes alarm;
    };

    ModuleReplies askClockAndAlarm();
    bool enterConfigMode();
    // One attempt at block n; true with the block's 128 bytes appended to `image`.
    bool readBlock(int n, Bytes& image);
    void endFailed();
    void complete(const Bytes& image, const ModuleReplies& module);

    DeviceSession& s_;
};

}  // namespace karvelon
