/*
 * Answers "@CLRF n\r" by filling segment n of the controller's memory with 0xFF and replying "!00
 * OK", unless a fault setting makes it fail or stay quiet.
 */
#include "sim/flash_segments.h"

#include <algorithm>

#include "sim/virtual_controller.h"

namespace karvelon::sim {

Taken FlashSegments::take(VirtualController& device, BytesView pending) {
    return takeLine(pending, "@CLRF ", [&](BytesView argument) -> Emissions {
        // Only a single-digit argument is read; "12", "" or "x" give 0 or a value out of range and
        // are answered "ERROR".
        const int n = argument.size() == 1 ? argument[0] - '0' : 0;
        if (n < 1 || n > kSegments) return {{responseDelay, deviceLine("ERROR")}};
        // Attempts are counted before the fault check, so {2: 1} fails the first erase of segment
        // 2 and lets the second through.
        const int attempt = ++erases_[n];
        auto found = errorOnEraseFirstN.find(n);
        if (found != errorOnEraseFirstN.end() && attempt <= found->second) return {{responseDelay, deviceLine("ERROR")}};
        // Segment 3, for example, starts at byte 1024 of the memory.
        auto first = device.memory().begin() + static_cast<std::ptrdiff_t>(kSegmentSize * static_cast<std::size_t>(n - 1));
        std::fill(first, first + static_cast<std::ptrdiff_t>(kSegmentSize), 0xFF);
        if (neverConfirm) return {};
        return {{responseDelay, deviceLine("!00 OK")}};
    });
}

}  // namespace karvelon::sim
