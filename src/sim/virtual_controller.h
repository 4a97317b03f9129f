#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/clock.h"

namespace karvelon::sim {

// What the device sends back: each piece leaves the device `delay` ms after the bytes that
// caused it were taken in.
struct Emission {
    Millis delay = 0;
    Bytes bytes;
};

// The virtual controller's core: a request -> response machine over the device's byte
// stream, holding the device's configuration memory. It knows nothing of time or ports; the
// in-process port and karvelon-sim put it on a line.
class VirtualController {
public:
    static constexpr std::size_t kConfigSize = 3072;

    VirtualController();

    // Takes bytes from the host (they may arrive split anywhere) and returns the device's
    // answers to every command they complete.
    std::vector<Emission> receive(BytesView fromHost);

    // The line speed the device listens at, in baud (the loader runs at 115200).
    int baud() const { return baud_; }

    const std::array<std::uint8_t, kConfigSize>& memory() const { return memory_; }
    std::array<std::uint8_t, kConfigSize>& memory() { return memory_; }

private:
    Bytes pending_;
    int baud_ = 38400;
    std::array<std::uint8_t, kConfigSize> memory_{};
};

}  // namespace karvelon::sim
