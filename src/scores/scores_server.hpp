#pragma once
// tamborel-scores: takes replays by HTTP, plays each back with the game's rules and enters the
// lines the game wrote; serves the tables as a page and as JSON.
#include <cstddef>
#include <functional>
#include <string>

#include "scores/run_check.hpp"
#include "scores/table_answers.hpp"

namespace scores {

inline constexpr unsigned short DefaultPort = 7422;

struct ScoresSettings {
    unsigned short Port = DefaultPort;
    std::string Database = "scores.sqlite";
    int Playbacks = 2;               // at once, each on a thread of its own
    std::size_t QueuedPlaybacks = 8; // waiting for one; past that: busy, try again
    int Readers = 2;                 // threads for the pages and the JSON
    std::size_t QueuedReads = 64;
    std::size_t MostReplayBytes = std::size_t{16} << 20;
    PlaybackLimits Playback;
    double SubmissionsPerMinute = 6; // from one address, with a burst of
    double SubmissionBurst = 10;
    std::size_t Connections = 2000;
    int ConnectionsPerAddress = 16;
    int HeaderSeconds = 10; // to send a request's head, and to wait for the next one
    int BodySeconds = 120;  // to send a replay
    int WriteSeconds = 30;  // to take an answer
    std::string PageOrigin; // the game page's origin, allowed to call the API; empty: none
    PageLinks Links;
};

// Opens the database (made and migrated when new), listens on the port (0: any free one), tells
// the port it got and serves until SIGINT or SIGTERM. False, with the reason in `problem`, when
// it cannot start.
bool runScores(const ScoresSettings& settings, const std::function<void(unsigned short)>& listening,
               std::string& problem);

} // namespace scores
