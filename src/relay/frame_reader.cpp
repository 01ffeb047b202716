/*
 * Decodes masked WebSocket frames from a byte stream that may be cut anywhere, keeping its
 * progress in the FrameReader between calls. readFrame gathers the header byte by byte, checks it
 * after two bytes and again when whole, then unmasks the payload into Message or Control. A call
 * takes bytes off the front of the caller's view and stops at the end of one frame, so a view
 * holding several frames needs several calls. A fault is kept, and later calls return it without
 * reading.
 */
#include "relay/frame_reader.hpp"

#include <algorithm>

#include "relay/frames.hpp"

namespace relay {

namespace {

std::uint8_t opcodeOf(const FrameReader& reader) {
    return reader.Header[0] & 0x0F;
}
bool isFinal(const FrameReader& reader) {
    return (reader.Header[0] & 0x80) != 0;
}
bool isControl(std::uint8_t code) {
    return code >= opcode::Close;
}
std::uint8_t shortLength(const FrameReader& reader) {
    return reader.Header[1] & 0x7F;
}

// Two fixed bytes, the extended length if there is one, and four mask bytes: a short length of 5
// gives 6, 126 gives 8, 127 gives 14.
std::size_t headerLength(const FrameReader& reader) {
    const std::uint8_t length = shortLength(reader);
    return 2 + (length == 126 ? 2 : length == 127 ? 8 : 0) + 4;
}

// What the first two bytes of a header say is wrong, before the rest of it comes.
FrameFault faultOfFirstBytes(const FrameReader& reader) {
    const std::uint8_t code = opcodeOf(reader);
    if ((reader.Header[0] & 0x70) != 0)
        return FrameFault::Reserved;
    if ((reader.Header[1] & 0x80) == 0)
        return FrameFault::Unmasked;
    if (code == opcode::Text)
        return FrameFault::Text;
    if (code != opcode::Continuation && code != opcode::Binary && code != opcode::Close &&
        code != opcode::Ping && code != opcode::Pong)
        return FrameFault::UnknownOpcode;
    if (isControl(code) && (!isFinal(reader) || shortLength(reader) > LongestControlPayload))
        return FrameFault::BadControl;
    if (code == opcode::Close && shortLength(reader) == 1)
        return FrameFault::BadControl;
    // A continuation needs a message already begun and a Binary needs none; control frames may
    // come between fragments.
    if ((code == opcode::Continuation) != reader.InMessage && !isControl(code))
        return FrameFault::OutOfPlace;
    return FrameFault::None;
}

std::uint64_t payloadLength(const FrameReader& reader) {
    const std::uint8_t length = shortLength(reader);
    if (length < 126)
        return length;
    const std::size_t bytes = length == 126 ? 2 : 8;
    std::uint64_t value = 0;
    // The high byte comes first: 0x01 0x2C makes 1 * 256 + 44 = 300.
    for (std::size_t i = 0; i < bytes; ++i)
        value = (value << 8) | reader.Header[2 + i];
    return value;
}

// The header is whole: the payload's length, held to the longest message.
FrameFault startPayload(FrameReader& reader) {
    const std::uint64_t length = payloadLength(reader);
    // Control payloads have their own buffer, so a Ping between two fragments leaves the
    // half-built Message alone.
    if (isControl(opcodeOf(reader))) {
        reader.Control.clear();
    } else {
        if (!reader.InMessage)
            reader.Message.clear();
        // Fragments count together against the limit; subtracting avoids the overflow that adding
        // a 64-bit length to the size could bring.
        if (length > reader.LongestMessage - reader.Message.size())
            return FrameFault::TooLong;
        reader.Message.reserve(reader.Message.size() + static_cast<std::size_t>(length));
    }
    reader.PayloadLeft = length;
    reader.MaskAt = 0;
    reader.InPayload = true;
    return FrameFault::None;
}

void takePayload(FrameReader& reader, std::string_view& bytes) {
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(reader.PayloadLeft, bytes.size()));
    const std::uint8_t* mask = reader.Header + headerLength(reader) - 4;
    std::string& into = isControl(opcodeOf(reader)) ? reader.Control : reader.Message;
    const std::size_t from = into.size();
    into.resize(from + count);
    // MaskAt carries the place in the mask across calls: after a first piece of 6 bytes, the next
    // starts at mask[6 & 3], which is mask[2].
    for (std::size_t i = 0; i < count; ++i)
        into[from + i] =
            static_cast<char>(static_cast<std::uint8_t>(bytes[i]) ^ mask[(reader.MaskAt + i) & 3]);
    reader.MaskAt += count;
    reader.PayloadLeft -= count;
    bytes.remove_prefix(count);
}

FrameEnd endFrame(FrameReader& reader) {
    const std::uint8_t code = opcodeOf(reader);
    const bool final = isFinal(reader);
    reader.HeaderHave = 0;
    reader.InPayload = false;
    switch (code) {
    case opcode::Ping:
        return FrameEnd::Ping;
    case opcode::Pong:
        return FrameEnd::Pong;
    case opcode::Close:
        return FrameEnd::Close;
    default:
        // Only data frames get here, so a control frame leaves an open message open.
        reader.InMessage = !final;
        return final ? FrameEnd::Message : FrameEnd::Fragment;
    }
}

FrameEnd fault(FrameReader& reader, FrameFault why) {
    reader.Fault = why;
    return FrameEnd::Fault;
}

} // namespace

FrameEnd readFrame(FrameReader& reader, std::string_view& bytes) {
    if (reader.Fault != FrameFault::None)
        return FrameEnd::Fault;
    while (!reader.InPayload) {
        if (bytes.empty())
            return FrameEnd::More;
        reader.Header[reader.HeaderHave++] = static_cast<std::uint8_t>(bytes.front());
        bytes.remove_prefix(1);
        if (reader.HeaderHave == 2)
            if (const FrameFault why = faultOfFirstBytes(reader); why != FrameFault::None)
                return fault(reader, why);
        if (reader.HeaderHave >= 2 && reader.HeaderHave == headerLength(reader))
            if (const FrameFault why = startPayload(reader); why != FrameFault::None)
                return fault(reader, why);
    }
    // An empty payload takes nothing here and ends its frame at once, without waiting for more
    // bytes.
    takePayload(reader, bytes);
    return reader.PayloadLeft > 0 ? FrameEnd::More : endFrame(reader);
}

} // namespace relay
