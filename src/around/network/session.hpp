#pragma once
// What the two games agreed on before frame 0.
#include <optional>
#include <string>

namespace net {

// The host's two files as they were when the game was shared: no value when it has none.
struct SharedFiles {
    std::optional<std::string> Scores;   // score.txt
    std::optional<std::string> Keyboard; // TAMBOREL.CFG
};

struct Session {
    bool IsHost = false;
    long DelayFrames = 1;        // frames between taking a key and playing it
    double StartOfDay = 0;       // the host's time of day at game time 0, for both games' clocks
    double RoundTripSeconds = 0; // the longest the host measured
    SharedFiles Files;
    // Drawn by the host, sent over the link at the start and never shown: a link that replaces
    // a broken one must present it. Empty: the link cannot be replaced.
    std::string Secret;
};

} // namespace net
