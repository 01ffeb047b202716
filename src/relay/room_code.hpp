#pragma once
// The codes that name the relay's rooms: 50 bits from the system's random source, in ten
// characters that are easy to read out (no I, L, O or U).
#include <optional>
#include <string>
#include <string_view>

namespace relay {

inline constexpr std::size_t RoomCodeLength = 10;

// No value when the system gives no random bytes.
std::optional<std::string> newRoomCode();
bool looksLikeRoomCode(std::string_view text);

} // namespace relay
