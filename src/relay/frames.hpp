#pragma once
// The frames of a WebSocket connection as the relay sends them: unmasked, each message in one
// frame, its header kept apart from its payload so that a message is forwarded without a copy.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace relay {

namespace opcode {
inline constexpr std::uint8_t Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9,
                              Pong = 10;
} // namespace opcode

inline constexpr std::size_t LongestControlPayload = 125;

struct Outgoing {
    std::array<std::uint8_t, 10> Header{};
    std::size_t HeaderBytes = 0;
    std::string Payload;
    bool Closes = false; // a close frame: nothing follows it
};

Outgoing outgoingFrame(std::uint8_t opcode, std::string payload);
// A close frame with its code and its reason, the reason cut to what a control frame holds.
Outgoing closeFrame(std::uint16_t code, std::string_view reason);

} // namespace relay
