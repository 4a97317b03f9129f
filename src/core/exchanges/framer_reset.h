#pragma once
#include "exchanges/device_session.h"

namespace karvelon {

// Throws away whatever the framer holds (a half reply, the tail of an earlier answer) and
// keeps its delimiters. The framer empties its buffer whenever a delimiter changes, so the
// start string is changed and put back.
inline void dropFramerBuffer(DeviceSession& s) {
    const Bytes start = s.ComDataPacket1.StartString();
    s.ComDataPacket1.SetStartString(start + '\0');
    s.ComDataPacket1.SetStartString(start);
}

// New delimiters for the next answer, with nothing of an earlier one left in the buffer even
// when the delimiters stay the same.
inline void freshDelimiters(DeviceSession& s, BytesView start, BytesView stop) {
    s.setDelimiters(start, stop);
    dropFramerBuffer(s);
}

}  // namespace karvelon
