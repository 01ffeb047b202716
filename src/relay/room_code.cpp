/*
 * Draws room codes from the system's random source and tests text against the same length and
 * alphabet, so a code made here passes the test.
 */
#include "relay/room_code.hpp"

#include <sys/random.h>

#include <cstdint>

namespace relay {

namespace {

constexpr std::string_view Alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ"; // 32 characters

} // namespace

std::optional<std::string> newRoomCode() {
    std::uint8_t bytes[RoomCodeLength];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return std::nullopt;
    std::string code;
    for (const std::uint8_t byte : bytes)
        code += Alphabet[byte % Alphabet.size()]; // 256 is a multiple of 32: 5 even bits each
    return code;
}

// Lower-case letters fail, since the alphabet holds capitals only and nothing is converted first.
bool looksLikeRoomCode(std::string_view text) {
    if (text.size() != RoomCodeLength)
        return false;
    for (const char c : text)
        if (Alphabet.find(c) == std::string_view::npos)
            return false;
    return true;
}

} // namespace relay
