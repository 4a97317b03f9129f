/*
 * Thin wrappers over the session's port for the blocking dialogues: each catches PortError,
 * appends the error text to Memo1, and reports failure by returning false or an empty read.
 */
#include "exchanges/dialogue_port.h"

namespace karvelon {

namespace {

void logFailure(DeviceSession& s, const PortError& e) { s.session.Memo1.append(std::string("ошибка порта: ") + e.what()); }

}  // namespace

bool sendCommand(DeviceSession& s, BytesView command) {
    try {
        s.ComPort1.WriteCommand(command);
        return true;
    } catch (const PortError& e) {
        logFailure(s, e);
        return false;
    }
}

bool sendPaced(DeviceSession& s, BytesView command, Millis pauseAfterEachByte) {
    for (std::size_t i = 0; i < command.size(); ++i) {
        // For a three-byte command with a 20 ms pause, this makes three writes and sleeps 60 ms in
        // all. At the first refused byte it stops, and the bytes before it have already been sent.
        if (!sendCommand(s, command.substr(i, 1))) return false;
        s.clock.sleep(pauseAfterEachByte);
    }
    return true;
}

Bytes readSome(DeviceSession& s, std::size_t count) {
    try {
        return s.ComPort1.ReadAvailable(count);
    } catch (const PortError& e) {
        logFailure(s, e);
        // An empty result looks the same as a silent device, so callers end the same way in both
        // cases.
        return {};
    }
}

bool purgeSequence(DeviceSession& s, Millis a, Millis b, Millis c) {
    try {
        s.ComPort1.PurgeBuffers(true, true);
        s.clock.sleep(a);
        s.ComPort1.PurgeBuffers(true, false);
        s.clock.sleep(b);
        s.ComPort1.PurgeBuffers(false, true);
        s.clock.sleep(c);
        return true;
    } catch (const PortError& e) {
        logFailure(s, e);
        return false;
    }
}

}  // namespace karvelon
