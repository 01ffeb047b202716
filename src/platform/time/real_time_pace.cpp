/*
 * Works out how long a host sleeps so that real time catches up with game time. The first call of
 * secondsToSleep ties a game time to a real time in the pace, and later calls measure both from
 * that anchor.
 */
#include "platform/time/real_time_pace.hpp"

#include <algorithm>

#include "platform/time/pacing.hpp"

double secondsToSleep(RealTimePace& pace, double gameSeconds, double realSeconds) {
    if (!pace.Anchored) {
        pace.Anchored = true;
        pace.AnchorGame = gameSeconds;
        pace.AnchorReal = realSeconds;
    }
    const double ahead = (gameSeconds - pace.AnchorGame) - (realSeconds - pace.AnchorReal);
    // Game 5.0 s and real 5.3 s past the anchor give -0.3, beyond the 0.1 allowed: the anchor
    // moves to now and the sleep is 0.
    if (ahead < -pacing::MaxBehindSeconds) {
        pace.AnchorGame = gameSeconds;
        pace.AnchorReal = realSeconds;
    }
    return std::max(0.0, ahead);
}

double reachedGameSeconds(const RealTimePace& pace, double realSeconds) {
    return pace.AnchorGame + (realSeconds - pace.AnchorReal);
}

double secondsToSleepUntil(RealTimePace& pace, double gameSeconds, double until,
                           double sleptThrough, double realSeconds) {
    if (!pace.Anchored || gameSeconds >= sleptThrough)
        (void)secondsToSleep(pace, gameSeconds, realSeconds); // ties the two; anew when far behind
    return std::max(0.0, std::max(until, gameSeconds) - reachedGameSeconds(pace, realSeconds));
}
