#pragma once
// A submitted replay played again with the game's own rules on the headless host, at full
// speed: what the run itself added to score.txt, or the sentence that refuses it.
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "around/replay/replay.hpp"

namespace scores {

struct PlaybackLimits {
    long long MostFrames = 3LL * 3600 * 60; // game time: three hours of frames
    double MostCpuSeconds = 60;             // the playback thread's processor time
};

// A line the run added to score.txt, as the game wrote it.
struct ScoreEntry {
    std::string Line;     // the five-digit code and the name
    long long Score = 0;  // 99999 minus the code
    std::string Name;     // the bytes after the code
    int Level = 0;        // the level of the game that wrote it
    std::string GameHash; // names the game: the run up to the frame that found the line
};

// A replay read, before it is played.
struct ReadRun {
    std::string Error; // one sentence when the replay is refused unplayed
    Replay Run;
    std::string Text;                    // the replay in the game's own form, what is stored
    std::string Hash;                    // SHA-256 of Text: one replay, however its lines end
    std::optional<long long> DayClockMs; // the only clock setting, from the first reading
    int Partners = 0;                    // ComputerRed | ComputerPurple
};

ReadRun readRun(std::string_view replay, const PlaybackLimits& limits);

struct CheckedRun {
    std::string Error;   // one sentence when the run is refused; then nothing else counts
    bool Refused = true; // false once the playback went as the replay says
    std::vector<ScoreEntry> Entries;
};

// Plays the run read. `stop`, when set, ends a playback early (the server stopping).
CheckedRun playRun(const ReadRun& run, const PlaybackLimits& limits,
                   const std::atomic<bool>* stop = nullptr);

} // namespace scores
