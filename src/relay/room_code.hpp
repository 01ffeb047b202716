#pragma once
// The codes that name the relay's rooms: the relay's own prefix, then 50 bits from the system's
// random source in ten characters that are easy to read out (no I, L, O or U). The first of the
// ten also tells which of the relay's loops holds the room, so that a joiner is taken there.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace relay {

inline constexpr std::size_t RoomCodeLength = 10;
inline constexpr std::size_t MostLoops = 32; // one code character tells them apart
inline constexpr std::size_t LongestCodePrefix = 6;

// No value when the system gives no random bytes. `loop` is below `loops`, at most MostLoops.
std::optional<std::string> newRoomCode(std::string_view prefix = {}, std::size_t loop = 0,
                                       std::size_t loops = 1);
bool looksLikeRoomCode(std::string_view text, std::string_view prefix = {});
// The loop that holds the room a code names; the code looks like one.
std::size_t loopOfCode(std::string_view code, std::size_t prefixLength, std::size_t loops);
// Whether `prefix` may start every code: a few of the codes' own characters.
bool isCodePrefix(std::string_view prefix);

} // namespace relay
