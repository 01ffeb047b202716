#pragma once
// The days of the table, in UTC, and the clock reading a day's game starts from.
#include <chrono>
#include <string>

namespace scores {

using WallClock = std::chrono::system_clock;

std::string dayOf(WallClock::time_point when);       // 2025-01-31
std::string timestampOf(WallClock::time_point when); // 2025-01-31T18:04:05Z
// A time of day in thousandths of a second, drawn at random: a day's clock reading to propose.
long long proposedDayClockMs();
// 18:04:05.123
std::string clockText(long long milliseconds);

} // namespace scores
