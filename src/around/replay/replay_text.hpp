#pragma once
// The replay file: plain text, one item a line, described in the README.
#include <string>
#include <string_view>

#include "around/replay/replay.hpp"

inline constexpr int ReplayFormat = 1;                                // the format's version
inline constexpr std::size_t MostReplayBytes = std::size_t{48} << 20; // 48 MiB

std::string replayText(const Replay& replay);

struct ReplayReading {
    Replay Run;
    std::string Error; // one line saying what is wrong; empty when the replay can be played
};

// Reads a replay's text; a replay recorded by another version of the game is refused, since
// its run would not follow.
ReplayReading readReplayText(std::string_view text, std::string_view gameVersion);
