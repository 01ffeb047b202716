/*
 * Lays out outgoing frames with the shortest length form that fits; a close frame's payload is put
 * together first and then goes the same way.
 */
#include "relay/frames.hpp"

namespace relay {

Outgoing outgoingFrame(std::uint8_t opcode, std::string payload) {
    Outgoing frame;
    frame.Header[0] = static_cast<std::uint8_t>(0x80 | opcode);
    const std::size_t length = payload.size();
    // The second byte holds a length up to 125 itself; 126 or 127 there says that 2 or 8 length
    // bytes follow, highest first: 300 becomes 126, 1, 44.
    if (length < 126) {
        frame.Header[1] = static_cast<std::uint8_t>(length);
        frame.HeaderBytes = 2;
    } else if (length < 65536) {
        frame.Header[1] = 126;
        frame.Header[2] = static_cast<std::uint8_t>(length >> 8);
        frame.Header[3] = static_cast<std::uint8_t>(length);
        frame.HeaderBytes = 4;
    } else {
        frame.Header[1] = 127;
        for (int i = 0; i < 8; ++i)
            frame.Header[2 + i] =
                static_cast<std::uint8_t>(static_cast<std::uint64_t>(length) >> (8 * (7 - i)));
        frame.HeaderBytes = 10;
    }
    frame.Payload = std::move(payload);
    frame.Closes = opcode == opcode::Close;
    return frame;
}

Outgoing closeFrame(std::uint16_t code, std::string_view reason) {
    std::string payload;
    payload += static_cast<char>(code >> 8);
    payload += static_cast<char>(code & 0xFF);
    // The code takes 2 of the 125 bytes, which leaves 123 for the reason.
    payload += reason.substr(0, LongestControlPayload - 2);
    return outgoingFrame(opcode::Close, std::move(payload));
}

} // namespace relay
