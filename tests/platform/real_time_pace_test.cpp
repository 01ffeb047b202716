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

} // namespace
