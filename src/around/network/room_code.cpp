#include "around/network/room_code.hpp"

#include <unistd.h>

#include <cstdint>

namespace net {

namespace {

constexpr std::string_view Alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ"; // 32 characters

char capital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::optional<std::string> newRoomCode() {
    std::uint8_t bytes[RoomCodeLength];
    if (getentropy(bytes, sizeof bytes) != 0)
        return std::nullopt;
    std::string code;
    for (const std::uint8_t byte : bytes)
        code += Alphabet[byte % Alphabet.size()]; // 256 is a multiple of 32: 5 even bits each
    return code;
}

bool sameRoomCode(std::string_view given, std::string_view code) {
    if (given.size() != code.size() || code.empty())
        return false;
    // Every character is compared, so that the time taken tells nothing of how much was right.
    unsigned differ = 0;
    for (std::size_t at = 0; at < code.size(); ++at)
        differ |= static_cast<unsigned char>(capital(given[at]) ^ code[at]);
    return differ == 0;
}

} // namespace net
