#pragma once
// Runs recorded on the headless host, as a player of the window would make them: through the
// pages to a game, moves every few frames, a quit, a name, and again or an end.
#include <optional>
#include <string>
#include <vector>

struct RunPlan {
    std::vector<std::string> Names = {"Ann"}; // one game for each
    int Level = 1;
    long PlayFrames = 900; // frames of play before the quit key, unless the game ends first
    int MoveEvery = 9;     // frames between two moves
    double StartOfDay = 10 * 3600 + 0.25; // the clock at game time 0
    std::optional<std::string> ScoreFile; // score.txt at the start; none: missing
};

struct RecordedRun {
    std::string Replay;             // the replay file's text
    std::vector<std::string> Lines; // the lines the run added to score.txt, as written
};

RecordedRun recordRun(const RunPlan& plan);

// The lines of score.txt's bytes, split at CR LF up to the end mark.
std::vector<std::string> scoreFileLines(const std::string& bytes);
