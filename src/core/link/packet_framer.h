#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "runtime/bytes.h"

namespace karvelon {

// Cuts the device's byte stream into replies (the framer `ComDataPacket1`). The controller
// answers in text lines whose delimiters differ from exchange to exchange, and the port
// hands over chunks whose boundaries mean nothing, so received bytes are collected in a
// buffer until a start string and a stop string enclose a packet. Each packet is stripped of
// its delimiters and handed to OnPacket, in order.
//
// Positions given to and taken from the hooks are 1-based: position p names the p-th byte of
// the buffer, -1 means "not decided by the hook".
//
// Re-entrancy: every handler may change the delimiters (which empties the buffer) or cause
// more data to arrive. The framer's state is settled before each call (a delivered packet is
// already gone from the buffer), and data that arrives while a handler runs is queued and
// framed right after the current chunk, the way the port's events queue while the user
// interface thread is busy. So OnPacket calls never nest and every packet's handler runs to
// completion before the next packet is delivered.
class PacketFramer {
public:
    using PacketHandler = std::function<void(const Bytes& packet)>;
    using PositionHandler = std::function<void(const Bytes& buffer, int& position)>;
    using DiscardHandler = std::function<void(const Bytes& discarded)>;

    static constexpr std::int32_t kDefaultMaxBufferSize = 1024;

    // One complete, stripped packet.
    PacketHandler OnPacket;
    // Sees the buffer before every start search; a position > 0 starts the packet there.
    PositionHandler OnCustomStart;
    // Sees the buffer before every stop search; a position > 0 ends the packet after that
    // many bytes.
    PositionHandler OnCustomStop;
    // Bytes dropped before a start, or a whole buffer dropped on overflow.
    DiscardHandler OnDiscard;

    const Bytes& StartString() const { return startString_; }
    const Bytes& StopString() const { return stopString_; }
    std::int32_t Size() const { return size_; }
    std::int32_t MaxBufferSize() const { return maxBufferSize_; }
    bool IncludeStrings() const { return includeStrings_; }
    bool CaseInsensitive() const { return caseInsensitive_; }

    // A different delimiter, Size or case rule belongs to another exchange: whatever half
    // reply the buffer holds is thrown away. Setting the value it already has keeps it.
    void SetStartString(BytesView value);
    void SetStopString(BytesView value);
    void SetSize(std::int32_t value);
    void SetCaseInsensitive(bool value);
    // 0 or less: no limit.
    void SetMaxBufferSize(std::int32_t value) { maxBufferSize_ = value; }
    void SetIncludeStrings(bool value) { includeStrings_ = value; }

    // The port's receive delivery: one received chunk, in arrival order.
    void addData(BytesView chunk);

    // Diagnostics and tests: what is waiting for its stop, and whether a start was found.
    const Bytes& buffer() const { return buffer_; }
    bool inPacket() const { return inPacket_; }

private:
    bool hasStopCondition() const;
    void frame(BytesView chunk);
    bool step();
    void findStart();
    std::optional<std::size_t> findStop();
    void strip(Bytes& packet) const;
    void discardIfOverflowing();
    void emptyBuffer();

    std::size_t find(BytesView haystack, BytesView needle, std::size_t from = 0) const;
    bool sameBytes(BytesView a, BytesView b) const;

    void deliver(const Bytes& packet);
    void reportDiscard(const Bytes& bytes);

    Bytes startString_ = "\n\r";
    Bytes stopString_ = "\r\n";
    std::int32_t size_ = 0;
    std::int32_t maxBufferSize_ = kDefaultMaxBufferSize;
    bool includeStrings_ = false;
    bool caseInsensitive_ = false;

    Bytes buffer_;
    bool inPacket_ = false;
    std::uint64_t emptyings_ = 0;  // lets a step notice that a hook changed the framing

    bool framing_ = false;  // inside addData: later chunks wait in inbox_
    Bytes inbox_;
};

}  // namespace karvelon
