/*
 * Writes moments as UTC text and draws and formats times of day in milliseconds. The two calendar
 * functions share utc, so a day and a timestamp made from one moment agree.
 */
#include "scores/day_clock.hpp"

#include <cstdio>
#include <ctime>
#include <random>

namespace scores {

namespace {

constexpr long long DayMs = 24LL * 3600 * 1000;

std::tm utc(WallClock::time_point when) {
    const std::time_t seconds = WallClock::to_time_t(when);
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    return parts;
}

} // namespace

std::string dayOf(WallClock::time_point when) {
    const std::tm parts = utc(when);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday);
    return text;
}

std::string timestampOf(WallClock::time_point when) {
    const std::tm parts = utc(when);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

long long proposedDayClockMs() {
    std::random_device source;
    // Both ends of the distribution are included, hence the minus one: 24:00 itself is never
    // drawn.
    return std::uniform_int_distribution<long long>(0, DayMs - 1)(source);
}

std::string clockText(long long milliseconds) {
    // The remainder of a negative number is negative in C++, so a day is added before the second
    // remainder: -1 becomes 86399999, shown as 23:59:59.999.
    const long long ms = ((milliseconds % DayMs) + DayMs) % DayMs;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    return text;
}

} // namespace scores
