#pragma once
#include <vector>

#include "link/packet_framer.h"
#include "sim/virtual_controller.h"

namespace karvelon::sim::test {

// Everything the device sent, in one stream.
inline Bytes joined(const std::vector<Emission>& emissions) {
    Bytes all;
    for (const Emission& e : emissions) all += e.bytes;
    return all;
}

// The packets the host's framer cuts from the device's answer under the usual delimiters.
inline std::vector<Bytes> packetsOf(const Bytes& stream) {
    PacketFramer framer;
    std::vector<Bytes> packets;
    framer.OnPacket = [&](const Bytes& p) { packets.push_back(p); };
    framer.addData(stream);
    return packets;
}

}  // namespace karvelon::sim::test
