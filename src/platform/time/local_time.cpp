/*
 * Reads the system clock once, so that hours, minutes, seconds and fraction belong to one instant,
 * and adds them up in seconds.
 */
#include "platform/time/local_time.hpp"

#include <chrono>
#include <ctime>

double localSecondsSinceMidnight() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t whole = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    const double fraction =
        std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(whole)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}
