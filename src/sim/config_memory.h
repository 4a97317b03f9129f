#pragma once
#include <map>
#include <optional>

#include "runtime/bytes.h"
#include "sim/device_feature.h"

namespace karvelon::sim {

// The controller's configuration mode: "@CNFG\r" enters it, "R" + n reads block n of the
// configuration memory (with or without a CR after it), "W" + n + 128 bytes + checksum
// writes it, "@CLEAR\r" erases the whole memory and "E\r" leaves the mode. Block commands
// are understood only inside the mode; outside it their bytes are line noise to the device.
//
// The memory itself is the VirtualController's (memory()): 24 blocks of 128 bytes.
class ConfigMemory final : public DeviceFeature {
public:
    // How long the device takes before it answers a command of this mode.
    Millis responseDelay = 5;

    // Named faults:
    // the first n replies to a read of block b carry a wrong checksum (block -> n);
    std::map<int, int> badChecksumFirstN;
    // a read of this block is never answered;
    std::optional<int> neverAnswerBlock;
    // "ERROR" answers the first n writes of block b, which are not stored (block -> n);
    std::map<int, int> errorOnWriteFirstN;
    // a write of this block is stored but never confirmed;
    std::optional<int> neverConfirmBlock;
    // "@CNFG\r" gets no answer and the device stays out of the mode;
    bool silentOnConfigMode = false;
    // "@CLEAR\r" gets no answer and erases nothing;
    bool noClearOk = false;
    // "E\r" leaves the mode without saying "Update Config: stop".
    bool noStopLine = false;
    // The mode's text answers ("Update Config: start", "CLEAR OK", "!00 OK", "Update Config:
    // stop") leave in two halves, the second this much later (0: whole), as a busy device
    // sometimes sends them.
    Millis splitAnswersBy = 0;

    // What the host did, for the tests.
    bool inConfigMode() const { return inMode_; }
    int readsOf(int block) const { return count(reads_, block); }
    int writesOf(int block) const { return count(writes_, block); }
    int clears() const { return clears_; }
    int exits() const { return exits_; }

    Taken take(VirtualController& device, BytesView pending) override;

    // The device's reply to a read of `block`: two header bytes, the 128 data bytes, their
    // checksum, CR LF (133 bytes).
    static Bytes blockReply(const std::uint8_t* block128, int block);

private:
    static int count(const std::map<int, int>& m, int block) {
        auto it = m.find(block);
        return it == m.end() ? 0 : it->second;
    }
    Taken takeRead(VirtualController& device, BytesView pending);
    Taken takeWrite(VirtualController& device, BytesView pending);
    Emissions line(BytesView text) const;

    bool inMode_ = false;
    std::map<int, int> reads_;
    std::map<int, int> writes_;
    int clears_ = 0;
    int exits_ = 0;
};

}  // namespace karvelon::sim
