#include <gtest/gtest.h>

#include "platform/time/pacing.hpp"

namespace {

TEST(Pacing, AFrameIsDueAtEverySixtiethOfASecondOfGameTime) {
    struct Case {
        double start;          // game time before the work
        double work;           // seconds the work costs
        bool due;              // whether a frame is due after it
        double nextFrameAfter; // the next frame's time then, in frame periods
    };
    const Case cases[] = {
        {0, 0.01, false, 1},    // within the first period
        {0, 1.0 / 60, true, 2}, // exactly at the frame
        {0.01, 0.01, true, 2},  // across it
        {0, 0.5, true, 31},     // long work: one frame, and the next after the period it ends in
        {0.02, 1.0 / 9000, false, 2},
    };
    for (const Case& c : cases) {
        Pacing time;
        // The start as the game would reach it: any frame on the way already run.
        (void)spend(time, c.start);
        EXPECT_EQ(spend(time, c.work), c.due) << c.start << " + " << c.work;
        EXPECT_DOUBLE_EQ(time.Seconds, c.start + c.work);
        EXPECT_DOUBLE_EQ(time.NextFrameAt, c.nextFrameAfter * pacing::FrameSeconds)
            << c.start << " + " << c.work;
    }
}

// A poll costs 1/9000 s: a frame comes every 150 polls, sixty a second.
TEST(Pacing, OneSecondOfPollsHoldsSixtyFrames) {
    Pacing time;
    int frames = 0;
    for (int poll = 0; poll <= 9000; ++poll) // the last one just past the second
        frames += spend(time, pacing::PollKeySeconds) ? 1 : 0;
    EXPECT_EQ(frames, 60);
}

TEST(Pacing, DrawingCostsAMicrosecondAPixelWrittenAndAQuarterOfOneRead) {
    EXPECT_DOUBLE_EQ(drawingSeconds(0, 0), 0);
    EXPECT_DOUBLE_EQ(drawingSeconds(320 * 200, 0), 0.064);
    EXPECT_DOUBLE_EQ(drawingSeconds(0, 4), 1.0e-6);
    EXPECT_DOUBLE_EQ(drawingSeconds(2, 4), 3.0e-6);
}

} // namespace
