#pragma once
// A run sent to the table: played back, then its lines entered with their ranks.
#include <atomic>
#include <string_view>

#include "scores/answer.hpp"
#include "scores/database.hpp"
#include "scores/day_clock.hpp"
#include "scores/run_check.hpp"

namespace scores {

// `db` is none when the database cannot be reached. Runs on a playback thread.
Answer submitRun(Database* db, std::string_view replay, const PlaybackLimits& limits,
                 const std::atomic<bool>* stop, WallClock::time_point now);

} // namespace scores
