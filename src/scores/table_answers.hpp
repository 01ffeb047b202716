#pragma once
// The table as it is read: the page, the boards as JSON, the day's clock, a stored replay.
#include <string>

#include "scores/answer.hpp"
#include "scores/database.hpp"
#include "scores/day_clock.hpp"

namespace scores {

inline constexpr long long MostRows = 100;

// Where the page's links lead.
struct PageLinks {
    std::string GamePage; // the game's page, which plays ?replay=URL; empty: link the file
    std::string Server;   // this server as the game's page reaches it, http://host:port
};

// GET /: both boards of both kinds, plain HTML.
Answer pageAnswer(Database* db, WallClock::time_point now, const PageLinks& links);
// GET /api/top?board=today|all&limit=N&assisted=0|1
Answer topAnswer(Database* db, const std::string& query, WallClock::time_point now);
// GET /api/today
Answer todayAnswer(Database* db, WallClock::time_point now);
// GET /api/runs/ID/replay
Answer replayAnswer(Database* db, const std::string& id);

// The value of `name` in a query string (a=1&b=2), as it is written; empty when not there.
std::string queryValue(const std::string& query, const std::string& name);

} // namespace scores
