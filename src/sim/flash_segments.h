#pragma once
#include <map>

#include "runtime/bytes.h"
#include "sim/device_feature.h"

namespace karvelon::sim {

// The controller's flash is erased in segments of 512 bytes (four configuration blocks):
// "@CLRF n\r" erases segment n (1..6, device addresses 0x1000 + 512(n-1) ...) and answers
// "!00 OK". It works outside configuration mode, so a host can erase the segments it is
// about to rewrite block by block.
class FlashSegments final : public DeviceFeature {
public:
    static constexpr int kSegments = 6;
    static constexpr std::size_t kSegmentSize = 512;
    Millis responseDelay = 30;

    // Named faults:
    // "ERROR" answers the first n erases of segment s, which erase nothing (segment -> n);
    std::map<int, int> errorOnEraseFirstN;
    // an erase of any segment is done but never confirmed.
    bool neverConfirm = false;

    int erasesOf(int segment) const {
        auto it = erases_.find(segment);
        return it == erases_.end() ? 0 : it->second;
    }

    Taken take(VirtualController& device, BytesView pending) override;

private:
    std::map<int, int> erases_;
};

}  // namespace karvelon::sim
