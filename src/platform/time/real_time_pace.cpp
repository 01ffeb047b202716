/*
 * Compares game time with real time, both counted from a shared anchor that the first call sets.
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
    if (ahead < -pacing::MaxBehindSeconds) {
        pace.AnchorGame = gameSeconds;
        pace.AnchorReal = realSeconds;
    }
    // After a new anchor, ahead is still negative, so that frame sleeps 0.
    return std::max(0.0, ahead);
}
