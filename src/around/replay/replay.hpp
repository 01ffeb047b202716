#pragma once
// A run of the game as a replay holds it: what the game found at the start and everything the
// host handed over on the way. Given these, every screen of the run follows.
#include <optional>
#include <string>
#include <vector>

// From the clock reading numbered `Reading` (from 0) on, the clock reads OffsetMs thousandths of
// a second plus game time.
struct ClockSetting {
    long long Reading = 0;
    long long OffsetMs = 0;
};

// A key the host handed over in the frame numbered `Frame` (from 0).
struct KeyArrival {
    long long Frame = 0;
    std::string Key;
};

struct Replay {
    std::string GameVersion;               // the version of the game that recorded it
    std::optional<std::string> ScoreBytes; // score.txt at the start; none when it was missing
    std::optional<std::string> KeyBytes;   // TAMBOREL.CFG at the start; none when missing
    std::vector<ClockSetting> Clock;       // by reading, ascending
    std::vector<KeyArrival> Keys;          // by frame, in the order they arrived
    long long Frames = 0;                  // frames the run went through before it ended
    int ComputerColours = 0; // the colours the computer partner played: 1 red, 2 purple
};

inline constexpr int ComputerRed = 1;
inline constexpr int ComputerPurple = 2;

// The clock a replay's game reads; the same sum while recording and playing back.
inline double replayClock(long long offsetMs, double gameSeconds) {
    return static_cast<double>(offsetMs) / 1000.0 + gameSeconds;
}
