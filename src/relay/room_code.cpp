/*
 * Makes room codes whose first character after the prefix tells which loop keeps the room, and
 * reads that loop back from a code. No table of codes is needed to find it, but the prefix and the
 * number of loops must be the same both times.
 */
#include "relay/room_code.hpp"

#include <sys/random.h>

#include <cstdint>

namespace relay {

namespace {

constexpr std::string_view Alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ"; // 32 characters

bool inAlphabet(std::string_view text) {
    return text.find_first_not_of(Alphabet) == std::string_view::npos;
}

} // namespace

std::optional<std::string> newRoomCode(std::string_view prefix, std::size_t loop,
                                       std::size_t loops) {
    std::uint8_t bytes[RoomCodeLength];
    // Fewer bytes than asked for count as a failure too, so no code is made from unfilled ones.
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return std::nullopt;
    std::string code(prefix);
    for (const std::uint8_t byte : bytes)
        code += Alphabet[byte % Alphabet.size()]; // 256 is a multiple of 32: 5 even bits each
    // The first random character, among those whose place over the loops is this loop's.
    const std::size_t choices = Alphabet.size() / loops;
    // With 4 loops, loop 1 and a first byte of 13, the place is 1 + 4 * (13 % 8) = 21, and 21 % 4
    // gives loop 1 again. `loops` must be 1 to 32, or the division or the remainder is by zero.
    code[prefix.size()] = Alphabet[loop + loops * (bytes[0] % choices)];
    return code;
}

bool looksLikeRoomCode(std::string_view text, std::string_view prefix) {
    return text.size() == prefix.size() + RoomCodeLength && text.starts_with(prefix) &&
           inAlphabet(text.substr(prefix.size()));
}

// The code must have passed looksLikeRoomCode: a shorter one has no character at this place, and
// one outside the alphabet has no loop.
std::size_t loopOfCode(std::string_view code, std::size_t prefixLength, std::size_t loops) {
    return Alphabet.find(code[prefixLength]) % loops;
}

bool isCodePrefix(std::string_view prefix) {
    return !prefix.empty() && prefix.size() <= LongestCodePrefix && inAlphabet(prefix);
}

} // namespace relay
