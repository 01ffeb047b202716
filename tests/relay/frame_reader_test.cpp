/*
 * Feeds hand-built client frames to the frame reader and checks what it tells after each. One
 * helper encodes a frame, another cuts the bytes into pieces and gathers the results until the
 * bytes run out or a fault comes. The same stream must read alike however it is cut, since a
 * socket may deliver bytes in any portions. The other tests cover the length limit at its exact
 * edge, the frames a client may not send, and the reader's state after a fault.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "relay/frame_reader.hpp"
#include "relay/frames.hpp"

using namespace relay;

namespace {

// 16448 bytes; the tests use it both as an accepted length and, plus one, as a refused one.
constexpr std::size_t Longest = 16 * 1024 + 64;

// A client's frame: masked with `mask`, its length as given or the payload's.
std::string clientFrame(std::uint8_t first, const std::string& payload, std::uint64_t declared,
                        std::uint32_t mask = 0x12345678) {
    // `declared` goes into the header unchecked against the payload, so a test can claim 100 MB
    // and send none of it. Lengths below 126 fit the second byte; there 126 announces two length
    // bytes and 127 eight, high byte first. The 0x80 in that byte says the frame is masked.
    std::string frame(1, static_cast<char>(first));
    if (declared < 126) {
        frame += static_cast<char>(0x80 | declared);
    } else if (declared < 65536) {
        frame += static_cast<char>(0x80 | 126);
        frame += static_cast<char>(declared >> 8);
        frame += static_cast<char>(declared & 0xFF);
    } else {
        frame += static_cast<char>(0x80 | 127);
        for (int i = 7; i >= 0; --i)
            frame += static_cast<char>((declared >> (8 * i)) & 0xFF);
    }
    // The mask travels high byte first, and payload byte i is XORed with mask byte i % 4: with the
    // default mask a leading 'x' (0x78) is sent as 0x78 ^ 0x12 = 0x6a.
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(mask >> 24), static_cast<std::uint8_t>(mask >> 16),
        static_cast<std::uint8_t>(mask >> 8), static_cast<std::uint8_t>(mask)};
    frame.append(reinterpret_cast<const char*>(bytes), 4);
    for (std::size_t i = 0; i < payload.size(); ++i)
        frame += static_cast<char>(static_cast<std::uint8_t>(payload[i]) ^ bytes[i % 4]);
    return frame;
}

std::string clientFrame(std::uint8_t first, const std::string& payload) {
    return clientFrame(first, payload, payload.size());
}

// The top bit of the first byte marks the last frame of a message; leaving it out makes a
// fragment.
constexpr std::uint8_t Final = 0x80;

// What a whole run of the reader produced, in order, so that a test can compare it with one
// expected list.
struct Told {
    std::vector<FrameEnd> Ends;
    std::vector<std::string> Messages, Controls;
    FrameFault Fault = FrameFault::None;
};

// Reads `bytes` handed over `cut` at a time.
Told readAll(const std::string& bytes, std::size_t cut) {
    // One reader serves all the pieces, because a header or payload cut between two of them must
    // be continued from where it stopped.
    FrameReader reader(Longest);
    Told told;
    for (std::size_t at = 0; at < bytes.size(); at += cut) {
        std::string_view piece = std::string_view(bytes).substr(at, cut);
        // readFrame shortens `piece` by what it has read, and one piece may hold several frames,
        // so it is called until the piece is used up or it asks for more.
        while (!piece.empty()) {
            const FrameEnd end = readFrame(reader, piece);
            if (end == FrameEnd::More)
                break;
            told.Ends.push_back(end);
            // Taken before the next call, which may already be filling the reader with another
            // message.
            if (end == FrameEnd::Message)
                told.Messages.push_back(std::move(reader.Message));
            if (end == FrameEnd::Ping || end == FrameEnd::Pong || end == FrameEnd::Close)
                told.Controls.push_back(reader.Control);
            // Nothing is read after a fault, so a faulty frame gives one fault in `Ends` however
            // many bytes follow it.
            if (end == FrameEnd::Fault) {
                told.Fault = reader.Fault;
                return told;
            }
        }
    }
    return told;
}

TEST(FrameReader, ReadsFramesHoweverTheirBytesAreCut) {
    const std::string big(16 * 1024, 'b');
    // The ping stands between the fragments "tw", "" and "o", which must still join to "two". The
    // close text is split in two literals because "\xe8b" would be read as one longer hex escape.
    const std::string bytes =
        clientFrame(Final | opcode::Binary, "one") + clientFrame(opcode::Binary, "tw") +
        clientFrame(Final | opcode::Ping, "in between") + clientFrame(opcode::Continuation, "") +
        clientFrame(Final | opcode::Continuation, "o") + clientFrame(Final | opcode::Binary, big) +
        clientFrame(Final | opcode::Pong, "") + clientFrame(Final | opcode::Binary, "") +
        clientFrame(Final | opcode::Close, "\x03\xe8"
                                           "bye");
    const std::vector<FrameEnd> ends = {FrameEnd::Message,  FrameEnd::Fragment, FrameEnd::Ping,
                                        FrameEnd::Fragment, FrameEnd::Message,  FrameEnd::Message,
                                        FrameEnd::Pong,     FrameEnd::Message,  FrameEnd::Close};
    // Cuts of 1 to 7 bytes break headers, masks and lengths apart; the last one hands over all
    // nine frames at once.
    for (const std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                  std::size_t{1000}, bytes.size()}) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        const Told told = readAll(bytes, cut);
        EXPECT_EQ(told.Fault, FrameFault::None);
        EXPECT_EQ(told.Ends, ends);
        // The empty final frame is a message too, not something to skip.
        EXPECT_EQ(told.Messages, (std::vector<std::string>{"one", "two", big, ""}));
        EXPECT_EQ(told.Controls, (std::vector<std::string>{"in between", "",
                                                           std::string("\x03\xe8"
                                                                       "bye")}));
    }
}

TEST(FrameReader, TellsEveryEmptyContinuation) {
    std::string bytes = clientFrame(opcode::Binary, "x");
    for (int i = 0; i < 1000; ++i)
        bytes += clientFrame(opcode::Continuation, "");
    const Told told = readAll(bytes, 4096);
    // The opening fragment and 1000 empty ones are each reported, though they add no bytes to the
    // message, so a caller is able to count them. An empty masked frame is 6 bytes, so one piece
    // of 4096 holds hundreds.
    EXPECT_EQ(told.Ends.size(), 1001u);
    EXPECT_TRUE(told.Messages.empty());
}

TEST(FrameReader, TakesTheLongestMessageInOneFrameOrInFragments) {
    // Two halves of 8224 bytes add up to exactly `Longest`, so the limit applies to the joined
    // message and includes its last byte.
    const std::string half(Longest / 2, 'h');
    EXPECT_EQ(readAll(clientFrame(Final | opcode::Binary, std::string(Longest, 'x')), 100).Fault,
              FrameFault::None);
    const Told told = readAll(
        clientFrame(opcode::Binary, half) + clientFrame(Final | opcode::Continuation, half), 100);
    EXPECT_EQ(told.Fault, FrameFault::None);
    EXPECT_EQ(told.Messages, (std::vector<std::string>{half + half}));
}

struct FaultCase {
    const char* What;
    std::string Bytes;
    FrameFault Fault;
};

TEST(FrameReader, RefusesWhatAClientMayNotSend) {
    // Final binary with length 3 and no mask bit. The literal is split because a, b and c are hex
    // digits and would join the escape.
    std::string unmasked = "\x82\x03"
                           "abc";
    // 0xC0 is the final bit plus a reserved one. A control frame must be whole and carry at most
    // 125 bytes, and a close that has a payload needs two bytes for its code. In the last two
    // cases no payload follows, so the fault has to come from the header alone; 1 << 63 would turn
    // negative if the length were read as signed.
    const std::vector<FaultCase> cases = {
        {"unmasked", unmasked, FrameFault::Unmasked},
        {"a reserved bit", clientFrame(0xC0 | opcode::Binary, "x"), FrameFault::Reserved},
        {"opcode 3", clientFrame(Final | 3, "x"), FrameFault::UnknownOpcode},
        {"opcode 11", clientFrame(Final | 11, "x"), FrameFault::UnknownOpcode},
        {"text", clientFrame(Final | opcode::Text, "x"), FrameFault::Text},
        {"a ping in fragments", clientFrame(opcode::Ping, "x"), FrameFault::BadControl},
        {"a ping of 126 bytes", clientFrame(Final | opcode::Ping, std::string(126, 'p')),
         FrameFault::BadControl},
        {"a close of one byte", clientFrame(Final | opcode::Close, "x"), FrameFault::BadControl},
        {"a continuation first", clientFrame(Final | opcode::Continuation, "x"),
         FrameFault::OutOfPlace},
        {"a message inside another",
         clientFrame(opcode::Binary, "x") + clientFrame(Final | opcode::Binary, "y"),
         FrameFault::OutOfPlace},
        {"one byte too long", clientFrame(Final | opcode::Binary, std::string(Longest + 1, 'x')),
         FrameFault::TooLong},
        {"too long in fragments",
         clientFrame(opcode::Binary, std::string(Longest, 'x')) +
             clientFrame(Final | opcode::Continuation, "y"),
         FrameFault::TooLong},
        {"100 MB declared", clientFrame(Final | opcode::Binary, "", 100'000'000),
         FrameFault::TooLong},
        {"the top bit of a 64-bit length", clientFrame(Final | opcode::Binary, "", 1ULL << 63),
         FrameFault::TooLong},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Byte by byte and then all at once: the fault must not depend on how the bytes arrive.
        EXPECT_EQ(readAll(c.Bytes, 1).Fault, c.Fault);
        EXPECT_EQ(readAll(c.Bytes, c.Bytes.size()).Fault, c.Fault);
    }
}

TEST(FrameReader, SaysATooLongMessageAtItsHeaderAndReadsNothingAfterAFault) {
    FrameReader reader(Longest);
    const std::string header = clientFrame(Final | opcode::Binary, "", 100'000'000);
    std::string_view bytes = header;
    EXPECT_EQ(readFrame(reader, bytes), FrameEnd::Fault);
    EXPECT_TRUE(bytes.empty());
    // The declared 100 MB must not make the reader reserve memory for it.
    EXPECT_LE(reader.Message.capacity(), Longest);
    const std::string next = clientFrame(Final | opcode::Binary, "x");
    bytes = next;
    // This frame is valid by itself, but the reader stays at its fault, so a connection cannot go
    // on with the same reader.
    EXPECT_EQ(readFrame(reader, bytes), FrameEnd::Fault);
}

} // namespace
