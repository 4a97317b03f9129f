/*
 * Simulates the firmware loader: a falling DTR edge restarts the controller into the loader or the
 * firmware according to the jumper. While the loader is active, take() decodes hail, write, read
 * and exit commands against a 112-block image. JumperHands wraps another Ui and sets the jumper
 * from the dialog texts.
 */
#include "sim/loader_mode.h"

#include <algorithm>

#include "sim/virtual_controller.h"

namespace karvelon::sim {

namespace {

constexpr std::size_t kWriteCommandSize = 2 + LoaderMode::kBlockSize;  // "W", k, data
constexpr std::size_t kReadCommandSize = 2;                            // "R", k

}  // namespace

LoaderMode::LoaderMode() : firmware_(kBlocks * kBlockSize, 0xFF) {}

Bytes LoaderMode::block(int k) const {
    const auto* first = firmware_.data() + static_cast<std::size_t>(k) * kBlockSize;
    return Bytes(reinterpret_cast<const char*>(first), kBlockSize);
}

Emissions LoaderMode::answer(Bytes bytes) const { return {{responseDelay, std::move(bytes)}}; }

void LoaderMode::restart(VirtualController& device) {
    ++restarts_;
    // The jumper is read only at restart; changing it later has no effect until the next DTR
    // pulse.
    active_ = jumperFitted;
    device.setBaud(active_ ? kLoaderBaud : kFirmwareBaud);
}

Emissions LoaderMode::lineChanged(VirtualController& device) {
    // The controller's reset follows DTR: it restarts as the line drops after a pulse.
    const bool dtr = device.dtr();
    // Only a high-to-low change restarts; lastDtr_ starts false, so a first low reading does
    // nothing.
    if (lastDtr_ && !dtr) restart(device);
    lastDtr_ = dtr;
    return {};
}

Taken LoaderMode::take(VirtualController& device, BytesView pending) {
    if (!active_ || pending.empty()) return Taken::none();
    // The silent fault swallows all waiting input, so nothing is ever answered.
    if (loaderSilent) return Taken::complete(pending.size());

    if (pending[0] == kHail[0]) {
        if (!pending.starts_with(kHail)) {
            if (kHail.starts_with(pending)) return Taken::partial();
            // A newline that does not begin the hail is dropped one byte at a time; e.g. "\n\rX"
            // loses its "\n" and the rest is tried again.
            return Taken::complete(1);
        }
        const BytesView mode = inUpdateConfig     ? "update config"
                               : misspelledAnswer ? "update firware"
                                                  : "update firmware";
        return Taken::complete(kHail.size(), answer(deviceLine(mode)));
    }
    if (pending[0] == 'W') {
        // A write waits until all 514 bytes have arrived.
        if (pending.size() < kWriteCommandSize) return Taken::partial();
        const int k = byteAt(pending, 1);
        if (k >= kBlocks) return Taken::complete(kWriteCommandSize, answer(deviceLine("ERROR")));
        ++writes_[k];
        std::copy_n(pending.begin() + 2, kBlockSize, firmware_.begin() + static_cast<std::ptrdiff_t>(k * kBlockSize));
        return Taken::complete(kWriteCommandSize, answer(deviceLine("OK")));
    }
    if (pending[0] == 'R') {
        if (pending.size() < kReadCommandSize) return Taken::partial();
        const int k = byteAt(pending, 1);
        if (k >= kBlocks) return Taken::complete(kReadCommandSize, answer(deviceLine("ERROR")));
        const int attempt = ++reads_[k];
        Bytes reply{'R', static_cast<char>(k)};
        reply += block(k);
        // The fault flips the low bit of data byte 256, the middle of the block, which sits after
        // the 2-byte header.
        if (attempt <= count(badReadBackFirstN, k)) reply[2 + kBlockSize / 2] ^= 0x01;
        reply += "\r\n";
        return Taken::complete(kReadCommandSize, answer(std::move(reply)));
    }
    if (pending[0] == 'E') {
        active_ = false;
        // Leaving the loader switches back to 38400 baud without a restart.
        device.setBaud(kFirmwareBaud);
        return Taken::complete(1);
    }
    return Taken::complete(1);
}

Answer JumperHands::ask(DialogKind kind, const std::string& text, const std::vector<Answer>& buttons) {
    const Answer a = inner_.ask(kind, text, buttons);
    // Only an Ok answer to the question with the first phrase fits the jumper; the second phrase
    // removes it whatever the answer.
    if (text.find("Установите перемычку") != std::string::npos && a == Answer::Ok) loader_.jumperFitted = true;
    if (text.find("Удалите перемычку") != std::string::npos) loader_.jumperFitted = false;
    return a;
}

}  // namespace karvelon::sim
