/*
 * Tests of PacketFramer, mostly table-driven: each case replays a list of Actions (received chunks
 * and setting changes) on a fresh RecordingFramer, then compares the delivered packets, the
 * discarded pieces, the bytes left waiting and inPacket. The table covers delimiters split across
 * chunks, setting changes that keep or drop a half packet, the 1024-byte overflow, fixed sizes,
 * included delimiters and case folding. The TESTs after it cover the custom start hook, handlers
 * that change framing or feed data while a packet is being delivered, a throwing handler and
 * framing without any stop string.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "link/packet_framer.h"

using namespace karvelon;

namespace {

// One thing that happens to the framer: a received chunk or a setting changed by an
// exchange.
struct Action {
    // kind decides which PacketFramer call apply makes; Feed, Start and Stop read bytes, while
    // SizeTo and the two flags read number, where any nonzero value means true.
    enum Kind { Feed, Start, Stop, SizeTo, CaseInsensitive, IncludeStrings } kind;
    Bytes bytes;
    int number = 0;
};
// Each builder fills only the member its kind reads, so byte actions keep number 0 and numeric
// ones an empty bytes.
Action feed(Bytes b) { return {Action::Feed, std::move(b)}; }
Action setStart(Bytes b) { return {Action::Start, std::move(b)}; }
Action setStop(Bytes b) { return {Action::Stop, std::move(b)}; }
Action setSize(int n) { return {Action::SizeTo, {}, n}; }
// Both flag builders only switch the flag on; no case in this file turns one off again.
Action setCaseInsensitive() { return {Action::CaseInsensitive, {}, 1}; }
Action setIncludeStrings() { return {Action::IncludeStrings, {}, 1}; }

// The framer with every packet and every discard recorded.
struct RecordingFramer {
    // Left at its default settings, which every table case starts from.
    PacketFramer framer;
    std::vector<Bytes> packets;
    std::vector<Bytes> discarded;

    // The handlers capture this, so a RecordingFramer must stay where it was built: a copy would
    // carry lambdas that still fill the original's vectors. Tests that replace framer.OnPacket
    // lose the automatic packet recording and push to packets themselves.
    RecordingFramer() {
        framer.OnPacket = [this](const Bytes& p) { packets.push_back(p); };
        framer.OnDiscard = [this](const Bytes& d) { discarded.push_back(d); };
    }

    // Actions are applied strictly in list order, so a setting change affects only chunks fed
    // after it.
    void apply(const Action& a) {
        switch (a.kind) {
            case Action::Feed: framer.addData(a.bytes); break;
            case Action::Start: framer.SetStartString(a.bytes); break;
            case Action::Stop: framer.SetStopString(a.bytes); break;
            case Action::SizeTo: framer.SetSize(a.number); break;
            case Action::CaseInsensitive: framer.SetCaseInsensitive(a.number != 0); break;
            case Action::IncludeStrings: framer.SetIncludeStrings(a.number != 0); break;
        }
    }
};

Bytes repeat(char c, std::size_t n) { return Bytes(n, c); }

// With manyRepliesPackets(count) it gives a chunk of complete replies and the packets the default
// framing must yield. For example, count 2 gives "\n\rreply 0\r\n\n\rreply 1\r\n" and the packets
// "reply 0" and "reply 1". For 120 replies the chunk is 10·11 + 90·12 + 20·13 = 1450 bytes, well
// over 1024, so the table case built from it checks that one large chunk of finished replies is
// framed without overflowing.
Bytes manyReplies(int count) {
    Bytes chunk;
    for (int i = 0; i < count; ++i) chunk += "\n\rreply " + std::to_string(i) + "\r\n";
    return chunk;
}
std::vector<Bytes> manyRepliesPackets(int count) {
    std::vector<Bytes> out;
    for (int i = 0; i < count; ++i) out.push_back("reply " + std::to_string(i));
    return out;
}

// One Feed per byte, so every delimiter arrives split across chunks.
std::vector<Action> byteByByte(const Bytes& bytes) {
    std::vector<Action> out;
    for (char c : bytes) out.push_back(feed(Bytes(1, c)));
    return out;
}

// One table row: the actions to replay and everything the framer must show afterwards.
struct FramerCase {
    const char* name;
    std::vector<Action> actions;  // on a framer with the default delimiters "\n\r" / "\r\n"
    std::vector<Bytes> packets;
    Bytes buffer;                  // what is left waiting
    bool inPacket = false;
    // Defaults to empty, so rows that expect no discards can leave it out.
    std::vector<Bytes> discarded = {};
};

const std::vector<FramerCase>& framerCases() {
    // In the overflow rows, the buffer is discarded as one piece once it reaches 1024 bytes,
    // whether or not a packet had started, so 1023 bytes stay waiting. In the row that sets "\n("
    // and then "\r\n" again, the half reply is lost at the first change, and returning to the
    // default does not bring it back.
    static const std::vector<FramerCase> cases = {
        {"banner between LF CR and CR LF", {feed("\n\r*** BANNER ***\r\n")}, {"*** BANNER ***"}, "", false},
        {"echoed AT command with start CR CR keeps the leading LF",
         {setStart("\r\r"), setStop("\r\n"), feed("AT+CSQ\r"), feed("\r\n+CSQ: 18,0\r\n\r\nOK\r\n")},
         {"\n+CSQ: 18,0"},
         "\r\nOK\r\n",
         false,
         {"AT+CSQ"}},
        {"start string split across chunks", {feed("\n"), feed("\rOK\r\n")}, {"OK"}, "", false},
        {"stop string split across chunks", {feed("\n\rOK\r"), feed("\nrest")}, {"OK"}, "rest", false},
        {"reply fed byte by byte", byteByByte("\n\rOK\r\n"), {"OK"}, "", false},
        {"two replies in one chunk, in order", {feed("\n\rONE\r\n\n\rTWO\r\n")}, {"ONE", "TWO"}, "", false},
        {"second reply incomplete waits", {feed("\n\rONE\r\n\n\rTW")}, {"ONE"}, "\n\rTW", true},
        {"same delimiters again keep a half reply",
         {feed("\n\rHAL"), setStart("\n\r"), setStop("\r\n"), feed("F\r\n")},
         {"HALF"},
         "",
         false},
        {"a different start string drops a half reply",
         {feed("\n\rHAL"), setStart("\r\r"), feed("F\r\n")},
         {},
         "F\r\n",
         false},
        {"a different stop string drops a half reply",
         {feed("\n\rHAL"), setStop("\n("), setStop("\r\n"), feed("F\r\n")},
         {},
         "F\r\n",
         false},
        {"LF CR CR LF is an empty packet", {feed("\n\r\r\n")}, {""}, "", false},
        {"stop string inside the start region is not the stop", {feed("\n\r\nX\r\n")}, {"\nX"}, "", false},
        {"bytes before the start are dropped", {feed("noise\n\rOK\r\n")}, {"OK"}, "", false, {"noise"}},
        {"1023 bytes without a start are kept", {feed(repeat('x', 1023))}, {}, repeat('x', 1023), false},
        {"1024 bytes without a start are discarded whole",
         {feed(repeat('x', 1000)), feed(repeat('x', 24)), feed("\n\rOK\r\n")},
         {"OK"},
         "",
         false,
         {repeat('x', 1024)}},
        {"1024 bytes of an unfinished reply are discarded whole",
         {feed("\n\r" + repeat('x', 1021)), feed("x")},
         {},
         "",
         false,
         {"\n\r" + repeat('x', 1022)}},
        {"a large chunk of complete replies loses none", {feed(manyReplies(120))}, manyRepliesPackets(120), "",
         false},
        {"fixed size cuts packets without a stop string",
         {setStart(""), setSize(4), feed("ABCDEFGH")},
         {"ABCD", "EFGH"},
         "",
         true},  // an empty start string starts the next packet at once
        {"stop string not at the end of a sized packet is kept",
         {setStart(""), setSize(6), feed("A\r\nB\r\n")},
         {"A\r\nB\r\n"},
         "",
         true},
        {"include strings keeps the delimiters", {setIncludeStrings(), feed("\n\rOK\r\n")}, {"\n\rOK\r\n"}, "", false},
        {"case-insensitive delimiters match and strip either case",
         {setCaseInsensitive(), setStart("<a>"), setStop("<b>"), feed("x<A>data<B>")},
         {"data"},
         "",
         false,
         {"x"}},
        {"remote table stop LF paren", {setStop("\n("), feed("\n\r1: 0A0B0C\n(")}, {"1: 0A0B0C"}, "", false},
    };
    // Built once, on the first call, and shared by every later call.
    return cases;
}

}  // namespace

// Each case runs on its own RecordingFramer, and SCOPED_TRACE names the case in any failure.
TEST(PacketFramer, FramesRepliesAsTheDeviceSendsThem) {
    for (const FramerCase& c : framerCases()) {
        SCOPED_TRACE(c.name);
        RecordingFramer f;
        for (const Action& a : c.actions) f.apply(a);
        EXPECT_EQ(f.packets, c.packets);
        EXPECT_EQ(f.framer.buffer(), c.buffer);
        EXPECT_EQ(f.framer.inPacket(), c.inPacket);
        EXPECT_EQ(f.discarded, c.discarded);
    }
}

TEST(PacketFramer, CustomStartPositionStartsThePacket) {
    struct Case {
        const char* name;
        int position;  // what the hook answers while the buffer holds a '#'
        std::vector<Bytes> packets;
        Bytes buffer;
    };
    // Positions count from 1. In "ab#xy\r\n\n\rz\r\n" the '#' is byte 3, so the answer 3 starts
    // the packet on it, and the stop search skips the two bytes "#x" before it finds CR LF after
    // "y". Once the '#' is gone, the hook leaves position as it was passed in, which here acts
    // like -1, and "\n\rz\r\n" frames "z". An answer of 0, or one past the end, also keeps the
    // start string from being found, so the whole input waits.
    const std::vector<Case> cases = {
        // The packet starts at '#' although no start string is there; the stop search still
        // skips length(start) bytes.
        {"position inside the buffer", 3, {"#xy", "z"}, ""},
        {"minus one falls back to the start string", -1, {"z"}, ""},
        {"zero starts nothing", 0, {}, "ab#xy\r\n\n\rz\r\n"},
        {"past the end starts nothing", 100, {}, "ab#xy\r\n\n\rz\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFramer f;
        f.framer.OnCustomStart = [&](const Bytes& buffer, int& position) {
            if (buffer.find('#') != Bytes::npos) position = c.position;
        };
        f.framer.addData("ab#xy\r\n\n\rz\r\n");
        EXPECT_EQ(f.packets, c.packets);
        EXPECT_EQ(f.framer.buffer(), c.buffer);
    }
}

// The hook runs once for each pass over what is left, including the final pass after the last
// packet has emptied the buffer: that makes three calls for two packets.
TEST(PacketFramer, CustomStartSeesEveryRemainderDownToTheEmptyOne) {
    RecordingFramer f;
    std::vector<Bytes> seen;
    f.framer.OnCustomStart = [&](const Bytes& buffer, int&) { seen.push_back(buffer); };
    f.framer.addData("\n\rA\r\n\n\rB\r\n");
    EXPECT_EQ(f.packets, (std::vector<Bytes>{"A", "B"}));
    EXPECT_EQ(seen, (std::vector<Bytes>{"\n\rA\r\n\n\rB\r\n", "\n\rB\r\n", ""}));
}

// Before OnPacket runs for "ONE", the framer has already removed "ONE" and its stop, so the
// handler sees only the rest and no packet open. Changing the start string empties that rest, so
// "TWO" is never delivered. Under "\r\r" the next chunk discards "AT", and the stop search begins
// after the two CRs, which keeps the "\n" in "\nOK".
TEST(PacketFramer, HandlerChangingDelimitersSeesSettledStateAndDropsTheRest) {
    RecordingFramer f;
    Bytes bufferAtCall;
    bool inPacketAtCall = true;
    f.framer.OnPacket = [&](const Bytes& p) {
        f.packets.push_back(p);
        if (p == "ONE") {
            bufferAtCall = f.framer.buffer();
            inPacketAtCall = f.framer.inPacket();
            f.framer.SetStartString("\r\r");  // the next exchange's framing
        }
    };
    f.framer.addData("\n\rONE\r\n\n\rTWO\r\n");
    EXPECT_EQ(bufferAtCall, "\n\rTWO\r\n");
    EXPECT_FALSE(inPacketAtCall);
    EXPECT_EQ(f.packets, (std::vector<Bytes>{"ONE"}));
    EXPECT_EQ(f.framer.buffer(), "");

    f.framer.addData("AT\r\r\nOK\r\n");
    EXPECT_EQ(f.packets, (std::vector<Bytes>{"ONE", "\nOK"}));
}

TEST(PacketFramer, HandlerTakingTheStopAwayLeavesNoHalfStartedPacket) {
    // The custom start hook switches framing while answering a position into the buffer it
    // has just emptied: that position means nothing any more.
    {
        RecordingFramer f;
        f.framer.OnCustomStart = [&](const Bytes& buffer, int& position) {
            if (buffer.find('#') == Bytes::npos) return;
            // A new stop string empties the buffer this hook was handed, so the position it sets
            // next is not applied.
            f.framer.SetStopString("");
            position = 1;
        };
        f.framer.addData("ab#\r\n");
        EXPECT_FALSE(f.framer.inPacket());
        f.framer.addData("cd");
        EXPECT_EQ(f.packets, (std::vector<Bytes>{"cd"}));
        EXPECT_FALSE(f.framer.inPacket());
    }
    // OnPacket takes the stop string away while an empty start string would begin the next
    // packet at once: from then on chunks are packets and no start is pending.
    {
        RecordingFramer f;
        f.framer.SetStartString("");
        f.framer.OnPacket = [&](const Bytes& p) {
            f.packets.push_back(p);
            f.framer.SetStopString("");
        };
        f.framer.addData("ONE\r\nTWO");
        EXPECT_FALSE(f.framer.inPacket());
        f.framer.addData("x");
        EXPECT_EQ(f.packets, (std::vector<Bytes>{"ONE", "x"}));
    }
}

// deepest staying 1 shows that PONG's packet is delivered only after the PING handler returns. The
// new start string then drops "LOST", which was already buffered, but not the chunk fed during the
// handler; that chunk is framed under "\r\r" and gives "\nPONG".
TEST(PacketFramer, DataArrivingInsideAHandlerIsFramedAfterIt) {
    // A device that answers while the branch is still writing: its reply must not be
    // dispatched in the middle of the branch, nor lost by the branch's delimiter change.
    PacketFramer framer;
    std::vector<Bytes> packets;
    int depth = 0;
    int deepest = 0;
    framer.OnPacket = [&](const Bytes& p) {
        ++depth;
        deepest = std::max(deepest, depth);
        packets.push_back(p);
        if (p == "PING") {
            framer.addData("\r\r\nPONG\r\n");
            framer.SetStartString("\r\r");
        }
        --depth;
    };
    framer.addData("\n\rPING\r\n\n\rLOST\r\n");
    EXPECT_EQ(packets, (std::vector<Bytes>{"PING", "\nPONG"}));
    EXPECT_EQ(deepest, 1);
}

// "BAD" is taken out of the buffer before its handler throws, and the exception leaves addData
// with "OK" still unframed. The next addData frames that leftover first and then "NEXT".
TEST(PacketFramer, ThrowingHandlerLeavesTheRestForTheNextChunk) {
    RecordingFramer f;
    f.framer.OnPacket = [&](const Bytes& p) {
        if (p == "BAD") throw std::runtime_error("port error");
        f.packets.push_back(p);
    };
    EXPECT_THROW(f.framer.addData("\n\rBAD\r\n\n\rOK\r\n"), std::runtime_error);
    EXPECT_EQ(f.framer.buffer(), "\n\rOK\r\n");
    f.framer.addData("\n\rNEXT\r\n");
    EXPECT_EQ(f.packets, (std::vector<Bytes>{"OK", "NEXT"}));
}

// With no stop string each chunk is delivered whole as it arrives, start string included, and
// nothing is kept waiting.
TEST(PacketFramer, WithoutAnyStopEveryChunkIsAPacket) {
    RecordingFramer f;
    f.framer.SetStopString("");
    f.framer.addData("\n\rab");
    f.framer.addData("cd");
    EXPECT_EQ(f.packets, (std::vector<Bytes>{"\n\rab", "cd"}));
    EXPECT_EQ(f.framer.buffer(), "");
}
