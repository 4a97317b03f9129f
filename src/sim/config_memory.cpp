/*
 * Matches configuration-mode commands in the host's pending bytes and answers them against the
 * VirtualController's memory. Only "@CNFG\r" is tried outside the mode, so other commands stay
 * unconsumed there. Each matcher reports none, partial (a prefix that may still complete) or
 * complete with its byte count and timed replies.
 */
#include "sim/config_memory.h"

#include <algorithm>

#include "config/configuration_image.h"
#include "sim/virtual_controller.h"

namespace karvelon::sim {

namespace {

constexpr std::size_t kReadCommandSize = 2;                // "R", n (a CR after it is line noise)
constexpr std::size_t kWriteCommandSize = kBlockSize + 3;  // "W", n, data, checksum

}  // namespace

Bytes ConfigMemory::blockReply(const std::uint8_t* block128, int block) {
    Bytes reply{'R', static_cast<char>(block)};
    reply.append(reinterpret_cast<const char*>(block128), kBlockSize);
    reply += static_cast<char>(BlockChecksum(block128));
    reply += "\r\n";
    return reply;
}

Emissions ConfigMemory::line(BytesView text) const {
    const Bytes framed = deviceLine(text);
    // With splitting on, a framed line of 20 bytes leaves as 10 bytes at responseDelay and 10 more
    // splitAnswersBy later; an odd length puts the extra byte in the second half.
    if (splitAnswersBy <= 0) return {{responseDelay, framed}};
    const std::size_t half = framed.size() / 2;
    return {{responseDelay, framed.substr(0, half)}, {responseDelay + splitAnswersBy, framed.substr(half)}};
}

Taken ConfigMemory::take(VirtualController& device, BytesView pending) {
    bool partial = false;
    // Keeps only a complete match and remembers any partial one, so the later matchers still get
    // their turn and take reports partial only when nothing completed.
    auto offer = [&](Taken t) {
        if (t.match == Taken::Match::Partial) partial = true;
        return t.match == Taken::Match::Complete ? std::optional<Taken>(std::move(t)) : std::nullopt;
    };

    if (auto t = offer(takeWord(pending, "@CNFG\r", [&]() -> Emissions {
            if (silentOnConfigMode) return {};
            inMode_ = true;
            return line("Update Config: start");
        })))
        return *t;
    if (!inMode_) return partial ? Taken::partial() : Taken::none();

    if (auto t = offer(takeWord(pending, "@CLEAR\r", [&]() -> Emissions {
            if (noClearOk) return {};
            device.memory().fill(kErased);
            ++clears_;
            return line("CLEAR OK");
        })))
        return *t;
    if (auto t = offer(takeWord(pending, "E\r", [&]() -> Emissions {
            inMode_ = false;
            ++exits_;
            if (noStopLine) return {};
            return line("Update Config: stop");
        })))
        return *t;
    if (auto t = offer(takeRead(device, pending))) return *t;
    if (auto t = offer(takeWrite(device, pending))) return *t;
    return partial ? Taken::partial() : Taken::none();
}

Taken ConfigMemory::takeRead(VirtualController& device, BytesView pending) {
    if (pending.empty() || pending[0] != 'R') return Taken::none();
    // A lone "R" may still get its block number, so it waits for more bytes.
    if (pending.size() < kReadCommandSize) return Taken::partial();
    const int block = byteAt(pending, 1);
    if (block >= kBlockCount) return Taken::complete(kReadCommandSize, line("ERROR"));
    // Every read counts, answered or not; with badChecksumFirstN[5] = 2 the first two replies for
    // block 5 are corrupted and the third is good.
    const int attempt = ++reads_[block];
    if (neverAnswerBlock == block) return Taken::complete(kReadCommandSize);

    Bytes reply = blockReply(device.memory().data() + kBlockSize * static_cast<std::size_t>(block), block);
    // Index 2 + kBlockSize is the checksum byte after the two header bytes; flipping bits in it
    // makes it differ from the real checksum.
    if (attempt <= count(badChecksumFirstN, block)) reply[2 + kBlockSize] ^= 0x5A;
    return Taken::complete(kReadCommandSize, {{responseDelay, reply}});
}

Taken ConfigMemory::takeWrite(VirtualController& device, BytesView pending) {
    if (pending.empty() || pending[0] != 'W') return Taken::none();
    if (pending.size() < kWriteCommandSize) return Taken::partial();
    const int block = byteAt(pending, 1);
    const auto* data = reinterpret_cast<const std::uint8_t*>(pending.data()) + 2;
    // A wrong block or checksum is rejected before counting, so it does not use up one of the
    // errorOnWriteFirstN attempts.
    if (block >= kBlockCount || BlockChecksum(data) != byteAt(pending, 2 + kBlockSize))
        return Taken::complete(kWriteCommandSize, line("ERROR"));

    const int attempt = ++writes_[block];
    if (attempt <= count(errorOnWriteFirstN, block)) return Taken::complete(kWriteCommandSize, line("ERROR"));
    std::copy(data, data + kBlockSize, device.memory().begin() + kBlockSize * static_cast<std::size_t>(block));
    if (neverConfirmBlock == block) return Taken::complete(kWriteCommandSize);
    return Taken::complete(kWriteCommandSize, line("!00 OK"));
}

}  // namespace karvelon::sim
