#include <gtest/gtest.h>

#include "platform/time/pacing.hpp"
#include "platform/time/real_time_pace.hpp"

namespace {

TEST(RealTimePace, SleepsWhileGameTimeIsAheadOfRealTime) {
    RealTimePace pace;
    EXPECT_DOUBLE_EQ(secondsToSleep(pace, 5.0, 100.0), 0.0); // the first frame ties the two
    EXPECT_NEAR(secondsToSleep(pace, 5.5, 100.2), 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(secondsToSleep(pace, 5.6, 100.65), 0.0); // a little behind: no sleep
    EXPECT_NEAR(secondsToSleep(pace, 5.8, 100.7), 0.1, 1e-9) << "the same anchor still holds";
}

// A tab hidden for a minute gets its game going at the usual pace again, with no burst.
TEST(RealTimePace, FarBehindTiesGameTimeAnewInsteadOfRacing) {
    RealTimePace pace;
    secondsToSleep(pace, 0.0, 10.0);
    EXPECT_DOUBLE_EQ(secondsToSleep(pace, 1.0, 71.0), 0.0);
    EXPECT_NEAR(secondsToSleep(pace, 1.5, 71.2), 0.3, 1e-9) << "paced from the moment it came back";
    RealTimePace justInside;
    secondsToSleep(justInside, 0.0, 0.0);
    const double lag = pacing::MaxBehindSeconds / 2;
    secondsToSleep(justInside, 1.0, 1.0 + lag);
    EXPECT_NEAR(secondsToSleep(justInside, 1.2, 1.1 + lag), 0.1 - lag, 1e-9)
        << "a little behind keeps its anchor";
}

// The page sleeps through frames while the screen is to stay still; a key a decorator types in
// one of them (a replay's, the partner's, the other player's) changes the screen there. The game
// is then behind by the sleep alone: it catches up, and keeps real time.
TEST(RealTimePace, FramesSleptThroughAreCaughtUpNotForgotten) {
    RealTimePace pace;
    EXPECT_DOUBLE_EQ(secondsToSleepUntil(pace, 1.0, 1.0, 0.0, 50.0), 0.0);
    EXPECT_NEAR(secondsToSleepUntil(pace, 1.1, 1.5, 0.0, 50.05), 0.45, 1e-9) << "still until 1.5";
    // Woken at 50.5 real, the game runs the frames slept through; one at 1.2 changed the screen.
    EXPECT_DOUBLE_EQ(secondsToSleepUntil(pace, 1.2, 1.2, 1.5, 50.5), 0.0);
    EXPECT_DOUBLE_EQ(reachedGameSeconds(pace, 50.5), 1.5) << "the anchor holds";
    EXPECT_NEAR(secondsToSleepUntil(pace, 1.6, 1.6, 1.5, 50.52), 0.08, 1e-9) << "caught up";
    // Far behind past what was slept through is lag: tied anew, as before.
    EXPECT_DOUBLE_EQ(secondsToSleepUntil(pace, 2.0, 2.0, 1.5, 60.0), 0.0);
    EXPECT_DOUBLE_EQ(reachedGameSeconds(pace, 60.0), 2.0);
}

} // namespace
