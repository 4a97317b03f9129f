#pragma once
#include "exchanges/device_session.h"
#include "runtime/bytes.h"

namespace karvelon {

// The port as the short dialogues and the sensor table use it. A port that fails in the
// middle of a dialogue (the adapter pulled out) must not bring the program down: these
// calls log the failure to Memo1 and report it, and the dialogue ends the way it ends for a
// silent device.

// Writes a command; false when the port refused it.
bool sendCommand(DeviceSession& s, BytesView command);
// Writes a command one byte at a time with a pause after each byte, for the device's slow
// flash writes; false when the port refused a byte.
bool sendPaced(DeviceSession& s, BytesView command, Millis pauseAfterEachByte);
// Reads up to `count` bytes under the port's current timeouts; nothing when the port fails.
Bytes readSome(DeviceSession& s, std::size_t count);
// The purge sequence before every command of the block transfers: both queues, pause a,
// the receive queue, pause b, the transmit queue, pause c. False when the port failed.
bool purgeSequence(DeviceSession& s, Millis a, Millis b, Millis c);

}  // namespace karvelon
