// Random received chunks and random delimiter changes against the packet framer, including
// handlers that change the framing or feed more data while a packet is being delivered.
// Either the framer's invariants are checked after every operation, or the same stream is
// framed once whole and once in random pieces, which must give the same packets.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "link/packet_framer.h"

using karvelon::Bytes;
using karvelon::PacketFramer;

namespace {

[[noreturn]] void broken(const char* what, int line) {
    std::fprintf(stderr, "framer invariant broken at line %d: %s\n", line, what);
    std::abort();
}
#define CHECK(cond)                                 \
    do {                                            \
        if (!(cond)) broken(#cond, __LINE__);       \
    } while (false)

// Mostly bytes that make up delimiters, so starts and stops really occur.
Bytes draw(FuzzedDataProvider& in, std::size_t maxLength) {
    static constexpr char kAlphabet[] = {'\r', '\n', '\r', '\n', '(', '#', 'a', 'A', 'O', 'K', '\xCA', '\xEA'};
    const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, maxLength);
    Bytes out;
    for (std::size_t i = 0; i < length && in.remaining_bytes() > 0; ++i) {
        const auto b = in.ConsumeIntegral<std::uint8_t>();
        out += b < 0xC0 ? kAlphabet[b % sizeof kAlphabet] : static_cast<char>(b);
    }
    return out;
}

Bytes delimiter(FuzzedDataProvider& in) {
    static const Bytes kUsed[] = {"\n\r", "\r\n", "\r\r", "\n(", "", "\r", "a", "A"};
    const auto pick = in.ConsumeIntegralInRange<std::size_t>(0, std::size(kUsed));
    return pick < std::size(kUsed) ? kUsed[pick] : draw(in, 4);
}

bool contains(const Bytes& haystack, const Bytes& needle) { return haystack.find(needle) != Bytes::npos; }

// Every packet and every discarded piece is a piece of the fed stream, each one after the
// one before. The first match at or after the previous one can only lie before the true
// place, so this never fails a correct framer.
struct FedStream {
    Bytes fed;
    std::size_t cursor = 0;

    std::size_t claim(const Bytes& piece) {
        const std::size_t at = fed.find(piece, cursor);
        CHECK(at != Bytes::npos);
        cursor = at + piece.size();
        return at;
    }
};

void checkSettingChange(PacketFramer& framer, bool changed, const Bytes& bufferBefore, bool inPacketBefore) {
    if (changed) {
        CHECK(framer.buffer().empty());
        CHECK(!framer.inPacket());
    } else {
        CHECK(framer.buffer() == bufferBefore);
        CHECK(framer.inPacket() == inPacketBefore);
    }
}

// Changes one framing setting, to a new or to the same value, and checks what that did.
void changeSetting(FuzzedDataProvider& in, PacketFramer& framer) {
    const Bytes bufferBefore = framer.buffer();
    const bool inPacketBefore = framer.inPacket();
    switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: {
            const Bytes value = delimiter(in);
            const bool changed = value != framer.StartString();
            framer.SetStartString(value);
            checkSettingChange(framer, changed, bufferBefore, inPacketBefore);
            break;
        }
        case 1: {
            const Bytes value = delimiter(in);
            const bool changed = value != framer.StopString();
            framer.SetStopString(value);
            checkSettingChange(framer, changed, bufferBefore, inPacketBefore);
            break;
        }
        case 2: {
            const int value = in.ConsumeIntegralInRange(-1, 8);
            const bool changed = value != framer.Size();
            framer.SetSize(value);
            checkSettingChange(framer, changed, bufferBefore, inPacketBefore);
            break;
        }
        case 3: {
            const bool value = in.ConsumeBool();
            const bool changed = value != framer.CaseInsensitive();
            framer.SetCaseInsensitive(value);
            checkSettingChange(framer, changed, bufferBefore, inPacketBefore);
            break;
        }
        case 4:
            framer.SetIncludeStrings(in.ConsumeBool());
            checkSettingChange(framer, false, bufferBefore, inPacketBefore);
            break;
        default: {
            static constexpr int kSizes[] = {0, 1, 2, 8, 64, PacketFramer::kDefaultMaxBufferSize};
            framer.SetMaxBufferSize(kSizes[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kSizes) - 1)]);
            checkSettingChange(framer, false, bufferBefore, inPacketBefore);
            break;
        }
    }
}

void runOperations(FuzzedDataProvider& in) {
    PacketFramer framer;
    FedStream stream;
    int depth = 0;
    const bool customStart = in.ConsumeBool();
    const bool customStop = in.ConsumeBool();

    auto feed = [&](const Bytes& chunk) {
        stream.fed += chunk;
        framer.addData(chunk);
    };

    framer.OnPacket = [&](const Bytes& packet) {
        CHECK(depth == 0);  // no packet is delivered inside another one's handler
        ++depth;
        CHECK(!framer.inPacket());
        const std::size_t at = stream.claim(packet);
        // The packet is already gone: what waits lies after it in the stream.
        CHECK(stream.fed.find(framer.buffer(), at + packet.size()) != Bytes::npos);
        switch (in.ConsumeIntegralInRange(0, 5)) {
            case 1: changeSetting(in, framer); break;
            case 2: feed(draw(in, 24)); break;  // the device answers at once
            case 3:
                feed(draw(in, 24));
                changeSetting(in, framer);
                break;
            default: break;
        }
        --depth;
    };
    framer.OnDiscard = [&](const Bytes& discarded) {
        CHECK(!discarded.empty());
        stream.claim(discarded);
    };
    if (customStart) {
        framer.OnCustomStart = [&](const Bytes& buffer, int& position) {
            switch (in.ConsumeIntegralInRange(0, 4)) {
                case 1: position = in.ConsumeIntegralInRange<int>(-3, static_cast<int>(buffer.size()) + 3); break;
                case 2: position = static_cast<int>(buffer.find('#') + 1); break;  // 0 when absent
                case 3: changeSetting(in, framer); break;
                default: break;
            }
        };
    }
    if (customStop) {
        framer.OnCustomStop = [&](const Bytes& buffer, int& position) {
            if (in.ConsumeIntegralInRange(0, 2) == 1)
                position = in.ConsumeIntegralInRange<int>(-3, static_cast<int>(buffer.size()) + 3);
        };
    }

    while (in.remaining_bytes() > 0) {
        if (in.ConsumeIntegralInRange(0, 3) == 0) {
            changeSetting(in, framer);
            continue;
        }
        const Bytes chunk = draw(in, 300);
        feed(chunk);

        CHECK(depth == 0);
        // An empty chunk frames nothing, so a limit lowered just before may not be applied yet.
        if (!chunk.empty() && framer.MaxBufferSize() > 0) CHECK(framer.buffer().size() < static_cast<std::size_t>(framer.MaxBufferSize()));
        // Everything queued during the handlers has been framed: the buffer is the stream's tail.
        CHECK(stream.fed.size() >= framer.buffer().size());
        CHECK(stream.fed.compare(stream.fed.size() - framer.buffer().size(), Bytes::npos, framer.buffer()) == 0);
        // Outside a packet no start string is left unseen; inside one no stop string.
        if (!customStart && !framer.inPacket() && !framer.CaseInsensitive() && !framer.StartString().empty())
            CHECK(!contains(framer.buffer(), framer.StartString()));
        if (!customStop && framer.inPacket() && !framer.CaseInsensitive() && !framer.StopString().empty() &&
            framer.buffer().size() >= framer.StartString().size())
            CHECK(!contains(framer.buffer().substr(framer.StartString().size()), framer.StopString()));
    }
}

struct Framed {
    std::vector<Bytes> packets;
    Bytes buffer;
    bool inPacket;
    bool operator==(const Framed&) const = default;
};

// The port's chunk boundaries mean nothing: any split of a stream frames the same.
void runChunking(FuzzedDataProvider& in) {
    Bytes start = delimiter(in);
    Bytes stop = delimiter(in);
    if (stop.empty()) stop = "\r\n";  // without a stop every chunk is its own packet
    const bool caseInsensitive = in.ConsumeBool();
    const bool includeStrings = in.ConsumeBool();
    const Bytes data = draw(in, 4000);

    auto frame = [&](auto&& feedAll) {
        PacketFramer framer;
        Framed out;
        framer.OnPacket = [&](const Bytes& p) { out.packets.push_back(p); };
        framer.SetStartString(start);
        framer.SetStopString(stop);
        framer.SetCaseInsensitive(caseInsensitive);
        framer.SetIncludeStrings(includeStrings);
        // Overflow depends on where the chunks end; keep it out of this comparison.
        framer.SetMaxBufferSize(0);
        feedAll(framer);
        out.buffer = framer.buffer();
        out.inPacket = framer.inPacket();
        return out;
    };

    const Framed whole = frame([&](PacketFramer& f) { f.addData(data); });
    const Framed pieces = frame([&](PacketFramer& f) {
        for (std::size_t at = 0; at < data.size();) {
            const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(1, 64);
            f.addData(data.substr(at, n));
            at += n;
        }
    });
    CHECK(whole == pieces);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool())
        runOperations(in);
    else
        runChunking(in);
    return 0;
}
