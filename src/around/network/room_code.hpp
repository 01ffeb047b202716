#pragma once
// The code a host gives out with its address, so that only the friend it gives it to gets in:
// 50 bits from the system's random source, in ten characters easy to read out (no I, L, O or
// U), as strong as a relay's room.
#include <optional>
#include <string>
#include <string_view>

namespace net {

inline constexpr std::size_t RoomCodeLength = 10;

// No value when the system gives no random bytes.
std::optional<std::string> newRoomCode();
// Whether `given` is `code`, in capitals or not.
bool sameRoomCode(std::string_view given, std::string_view code);

} // namespace net
