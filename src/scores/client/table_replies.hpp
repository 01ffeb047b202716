#pragma once
// What the game makes of a scores server's answers: the ranks a run reached, the day's clock.
#include <optional>
#include <string>

#include "scores/client/http_values.hpp"

namespace scores_client {

struct Report {
    bool Entered = false; // the run is on the table (now or before)
    std::string Text;     // lines for the player, each ending in a newline
};

// The answer to POST /api/runs.
Report submitReport(const HttpReply& reply);

struct DayClock {
    std::string Day;
    long long ClockMs = 0;
    std::string Problem; // one line when there is no reading
};

// The answer to GET /api/today.
DayClock dayClockOf(const HttpReply& reply);

} // namespace scores_client
