#include "link/packet_framer.h"

#include <algorithm>

namespace karvelon {
namespace {

// Upper case in the device's code page: Latin, Cyrillic and the Cyrillic letters of the
// 0x80..0xBF block.
unsigned char upperCp1251(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
        case 0x83: return 0x81;  // ѓ
        case 0x90: return 0x80;  // ђ
        case 0x9A: return 0x8A;  // љ
        case 0x9C: return 0x8C;  // њ
        case 0x9D: return 0x8D;  // ќ
        case 0x9E: return 0x8E;  // ћ
        case 0x9F: return 0x8F;  // џ
        case 0xA2: return 0xA1;  // ў
        case 0xB3: return 0xB2;  // і
        case 0xB4: return 0xA5;  // ґ
        case 0xB8: return 0xA8;  // ё
        case 0xBA: return 0xAA;  // є
        case 0xBC: return 0xA3;  // ј
        case 0xBE: return 0xBD;  // ѕ
        case 0xBF: return 0xAF;  // ї
        default: return c;
    }
}

// Runs a handler through a copy, so a handler that replaces itself does not destroy the
// function that is running.
template <typename Handler, typename... Args>
void call(const Handler& handler, Args&&... args) {
    if (!handler) return;
    Handler running = handler;
    running(std::forward<Args>(args)...);
}

}  // namespace

void PacketFramer::SetStartString(BytesView value) {
    if (value == startString_) return;
    startString_ = Bytes(value);
    emptyBuffer();
}

void PacketFramer::SetStopString(BytesView value) {
    if (value == stopString_) return;
    stopString_ = Bytes(value);
    emptyBuffer();
}

void PacketFramer::SetSize(std::int32_t value) {
    if (value == size_) return;
    size_ = value;
    emptyBuffer();
}

void PacketFramer::SetCaseInsensitive(bool value) {
    if (value == caseInsensitive_) return;
    caseInsensitive_ = value;
    emptyBuffer();
}

void PacketFramer::emptyBuffer() {
    ++emptyings_;
    buffer_.clear();
    inPacket_ = false;
}

bool PacketFramer::hasStopCondition() const {
    return size_ > 0 || !stopString_.empty() || static_cast<bool>(OnCustomStop);
}

void PacketFramer::addData(BytesView chunk) {
    if (framing_) {
        inbox_.append(chunk);
        return;
    }
    // Anything a throwing handler left waiting comes before the new chunk.
    Bytes pending = std::move(inbox_);
    inbox_.clear();
    pending.append(chunk);

    framing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{framing_};

    while (!pending.empty()) {
        frame(pending);
        pending = std::move(inbox_);
        inbox_.clear();
    }
}

void PacketFramer::frame(BytesView chunk) {
    if (!hasStopCondition()) {
        // Nothing could ever end a packet: every chunk is a packet of its own.
        deliver(Bytes(chunk));
        return;
    }
    buffer_.append(chunk);
    while (step()) {
    }
    // Checked only once no further packet can be cut: a large chunk holding many complete
    // replies must not be thrown away just because it is large.
    discardIfOverflowing();
}

// One start search, stop search and delivery. True when a packet was delivered, so the
// step runs again on the rest of the buffer.
bool PacketFramer::step() {
    // A handler may have taken every stop condition away: from now on chunks are packets.
    if (!hasStopCondition()) return false;
    if (!inPacket_) findStart();
    if (!inPacket_) return false;

    const std::optional<std::size_t> length = findStop();
    if (!length) return false;

    Bytes packet = buffer_.substr(0, *length);
    buffer_.erase(0, *length);
    inPacket_ = false;
    if (!includeStrings_) strip(packet);
    deliver(packet);
    return true;
}

void PacketFramer::findStart() {
    int position = -1;
    if (OnCustomStart) {
        const Bytes seen = buffer_;  // the hook may empty the real buffer
        const std::uint64_t emptyingsBefore = emptyings_;
        call(OnCustomStart, seen, position);
        // A hook that changed the framing emptied the buffer its position pointed into.
        if (emptyings_ != emptyingsBefore) return;
    }
    if (position == -1) {
        if (startString_.empty()) {
            position = 1;
        } else {
            const std::size_t at = find(buffer_, startString_);
            position = at == Bytes::npos ? 0 : static_cast<int>(at) + 1;
        }
    }
    // A hook's position past the end of what has arrived cannot start a packet yet.
    if (position <= 0 || static_cast<std::size_t>(position) > buffer_.size() + 1) return;

    inPacket_ = true;
    const std::size_t before = static_cast<std::size_t>(position) - 1;
    if (before > 0) {
        Bytes dropped = buffer_.substr(0, before);
        buffer_.erase(0, before);
        reportDiscard(dropped);
    }
}

std::optional<std::size_t> PacketFramer::findStop() {
    int position = -1;
    if (OnCustomStop) {
        const Bytes seen = buffer_;
        const std::uint64_t emptyingsBefore = emptyings_;
        call(OnCustomStop, seen, position);
        if (emptyings_ != emptyingsBefore) return std::nullopt;
    }
    if (position != -1) {
        if (position > 0 && static_cast<std::size_t>(position) <= buffer_.size())
            return static_cast<std::size_t>(position);
        return std::nullopt;
    }

    if (size_ > 0 && buffer_.size() >= static_cast<std::size_t>(size_)) return static_cast<std::size_t>(size_);

    // The stop search skips the start string's length, so a stop string overlapping the
    // start (start CR CR, stop CR LF, reply CR CR LF ...) is not taken for the end.
    if (stopString_.empty() || buffer_.size() < startString_.size()) return std::nullopt;
    const std::size_t at = find(buffer_, stopString_, startString_.size());
    if (at == Bytes::npos) return std::nullopt;
    return at + stopString_.size();
}

void PacketFramer::strip(Bytes& packet) const {
    if (!startString_.empty() && packet.size() >= startString_.size() &&
        sameBytes(BytesView(packet).substr(0, startString_.size()), startString_))
        packet.erase(0, startString_.size());
    if (stopString_.empty()) return;
    const std::size_t at = find(packet, stopString_);
    if (at != Bytes::npos && at + stopString_.size() == packet.size()) packet.erase(at);
}

void PacketFramer::discardIfOverflowing() {
    if (maxBufferSize_ <= 0 || buffer_.size() < static_cast<std::size_t>(maxBufferSize_)) return;
    Bytes dropped;
    dropped.swap(buffer_);
    inPacket_ = false;
    reportDiscard(dropped);
}

std::size_t PacketFramer::find(BytesView haystack, BytesView needle, std::size_t from) const {
    if (from > haystack.size()) return Bytes::npos;
    if (!caseInsensitive_) return haystack.find(needle, from);
    const auto it = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(),
                                needle.begin(), needle.end(), [](char a, char b) {
                                    return upperCp1251(static_cast<unsigned char>(a)) ==
                                           upperCp1251(static_cast<unsigned char>(b));
                                });
    if (it == haystack.end() && !needle.empty()) return Bytes::npos;
    return static_cast<std::size_t>(it - haystack.begin());
}

bool PacketFramer::sameBytes(BytesView a, BytesView b) const {
    if (!caseInsensitive_) return a == b;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upperCp1251(static_cast<unsigned char>(x)) == upperCp1251(static_cast<unsigned char>(y));
           });
}

void PacketFramer::deliver(const Bytes& packet) { call(OnPacket, packet); }

void PacketFramer::reportDiscard(const Bytes& bytes) { call(OnDiscard, bytes); }

}  // namespace karvelon
