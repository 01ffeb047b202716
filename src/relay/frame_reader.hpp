#pragma once
// A client's WebSocket frames, read as their bytes come however the bytes are cut. Every frame is
// told as it ends, so that each one can be counted, empty ones and control frames alike; a data
// message is told once its last fragment has come, and its length, all its fragments together,
// is held to the longest as each fragment's header comes, before any of its bytes. The relay
// carries binary messages only: a text frame is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace relay {

enum class FrameEnd {
    More,     // every byte was taken and the frame goes on
    Fragment, // a data frame that is not its message's last
    Message,  // a whole data message, in Message
    Ping,     // its payload in Control
    Pong,
    Close, // its payload (a code and a reason) in Control
    Fault, // why in Fault; nothing more is read
};

enum class FrameFault {
    None,
    Unmasked,      // a client's frames are masked
    Reserved,      // a reserved bit, where no extension was agreed
    UnknownOpcode, // no such frame
    BadControl,    // a control frame in fragments, or longer than 125 bytes
    OutOfPlace,    // a continuation with no message, or a new message inside one
    TooLong,       // the message would be longer than the longest
    Text,          // a text message
};

struct FrameReader {
    explicit FrameReader(std::size_t longestMessage) : LongestMessage(longestMessage) {}
    std::size_t LongestMessage;
    FrameFault Fault = FrameFault::None;
    std::string Message; // the data message so far, unmasked
    std::string Control; // the last control frame's payload

    // The frame being read.
    std::uint8_t Header[14] = {};
    std::size_t HeaderHave = 0;
    bool InPayload = false;
    std::uint64_t PayloadLeft = 0;
    std::size_t MaskAt = 0;
    bool InMessage = false; // between a message's first fragment and its last
};

// Reads from the front of `bytes` up to the end of one frame, taking off `bytes` what it read.
FrameEnd readFrame(FrameReader& reader, std::string_view& bytes);

} // namespace relay
