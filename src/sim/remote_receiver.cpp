/*
 * Implements the receiver's commands over the remote table in the controller's memory. take tries
 * each command word against the pending bytes and returns the first complete match; if none is
 * complete but some word could still complete, it reports a partial match so the controller waits
 * for more bytes. Starting a registration plays out every queued press at once, writing new codes
 * into free slots through learn and timing each answer line from the one before. Dump and delete
 * read and overwrite the same 64-byte range, unless a fault option replaces or silences the
 * answer.
 */
#include "sim/remote_receiver.h"

#include <cstdio>

#include "sim/virtual_controller.h"

namespace karvelon::sim {

namespace {

constexpr std::uint8_t kErased = 0xFF;
constexpr std::uint16_t kTableAddress = 0x1090;
constexpr std::size_t kDumpLine = 16;

// A slot counts as free only when every one of its bytes is 0xFF.
bool erased(const std::uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (bytes[i] != kErased) return false;
    return true;
}

}  // namespace

int RemoteReceiver::count(const VirtualController& device) const {
    int n = 0;
    for (int i = 0; i < kMaxRemotes; ++i)
        if (!erased(device.memory().data() + kTableOffset + kRemoteSize * static_cast<std::size_t>(i), kRemoteSize)) ++n;
    return n;
}

bool RemoteReceiver::learn(VirtualController& device, BytesView code) const {
    for (int i = 0; i < kMaxRemotes; ++i) {
        std::uint8_t* place = device.memory().data() + kTableOffset + kRemoteSize * static_cast<std::size_t>(i);
        if (!erased(place, kRemoteSize)) continue;
        // A code shorter than five bytes is padded with zeros, and a longer one is cut to five.
        for (std::size_t b = 0; b < kRemoteSize; ++b) place[b] = b < code.size() ? byteAt(code, b) : 0;
        return true;
    }
    // Reached when all ten slots are taken; the table is left as it was.
    return false;
}

Taken RemoteReceiver::take(VirtualController& device, BytesView pending) {
    struct Command {
        BytesView word;
        std::function<Emissions()> answer;
    };
    const Command commands[] = {
        {"@RC+\r", [&] { return startRegistration(device); }},
        {"@RCE",
         [&]() -> Emissions {
             if (!registering_) return {};
             registering_ = false;
             return {{responseDelay, line("Stop registration")}};
         }},
        {"@RC?\r", [&] { return dump(device); }},
        {"@RCD\r", [&] { return deleteAll(device); }},
    };
    bool partial = false;
    for (const Command& c : commands) {
        Taken t = takeWord(pending, c.word, c.answer);
        if (t.match == Taken::Match::Complete) return t;
        if (t.match == Taken::Match::Partial) partial = true;
    }
    return partial ? Taken::partial() : Taken::none();
}

Emissions RemoteReceiver::startRegistration(VirtualController& device) {
    registering_ = true;
    ++registrations_;
    Emissions out{{responseDelay, line("Start registration")}};
    // Times accumulate: with responseDelay 20 and two presses 2000 ms apart, the lines go out at
    // 20, 2020 and 4020 ms, and with the default stopAfterLastPress the stop line follows at 9020
    // ms.
    Millis at = responseDelay;
    // The presses are played out now, each at its time; the table changes with them.
    for (const Press& p : presses) {
        at += p.after;
        // Turns false only after "No more space", so any later presses are skipped.
        if (!registering_) break;
        bool known = false;
        for (int i = 0; i < kMaxRemotes && !known; ++i)
            known = BytesView(reinterpret_cast<const char*>(device.memory().data()) + kTableOffset + kRemoteSize * i,
                              kRemoteSize) == BytesView(p.code).substr(0, kRemoteSize);
        if (known) {
            out.push_back({at, line("RC present")});
        } else if (!learn(device, p.code)) {
            out.push_back({at, line("No more space")});
            out.push_back({at, line("Stop registration")});
            registering_ = false;
        } else {
            const int n = count(device);
            // The count is taken after learning, so the first new remote gives "RC1" and the tenth
            // gives "RCA".
            out.push_back({at, line(n == kMaxRemotes ? Bytes("RCA") : "RC" + std::to_string(n))});
        }
    }
    // The presses are used up even when the loop stopped early.
    presses.clear();
    if (registering_ && stopAfterLastPress) {
        out.push_back({at + *stopAfterLastPress, line("Stop registration")});
        registering_ = false;
    }
    return out;
}

Emissions RemoteReceiver::dump(const VirtualController& device) const {
    if (silentOnTableRead) return {};
    if (dumpOverride) return {{responseDelay, *dumpOverride}};
    Bytes text = "\n\r";
    // 64 / 16 gives four rows, at 0x1090, 0x10A0, 0x10B0 and 0x10C0.
    for (std::size_t row = 0; row < kDumpSize / kDumpLine; ++row) {
        const int address = kTableAddress + static_cast<int>(kDumpLine * row);
        // The row address is compared, so only an exact row start drops a line.
        if (dumpWithoutLine == address) continue;
        char label[8];
        std::snprintf(label, sizeof label, "%04X:", address);
        text += label;
        for (std::size_t i = 0; i < kDumpLine; ++i) {
            char pair[4];
            std::snprintf(pair, sizeof pair, " %02X", device.memory()[kTableOffset + kDumpLine * row + i]);
            text += pair;
        }
        text += " \r\n";
    }
    text += "\n(RC)\r\n";
    return {{responseDelay, text}};
}

Emissions RemoteReceiver::deleteAll(VirtualController& device) const {
    if (silentOnDelete) return {};
    if (deletionAnswerOverride) return {{responseDelay, deviceLine(*deletionAnswerOverride)}};
    // The whole 64-byte dump range is erased, not just the fifty bytes the ten slots use.
    std::fill(device.memory().begin() + kTableOffset, device.memory().begin() + kTableOffset + kDumpSize, kErased);
    return {{responseDelay, deviceLine("!44 RC table is removed")}};
}

}  // namespace karvelon::sim
