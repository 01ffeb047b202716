/*
 * Feeds keys to the speed screen on a headless host and checks the Delay they leave, the gauge
 * drawn for it and the two blocks that demonstrate the speed. The host cuts the runs off after
 * 0.3, except in the last test, where Enter ends the screen. All state sits in the game: DelayMax
 * is where Delay starts and must be set before the run, Tick counts passes, and a step of the
 * blocks moves Pages.demoX.
 */
#include <gtest/gtest.h>

#include <string>

#include "pages/screen_checks.hpp"
#include "pages/speed.hpp"
#include "platform/input/keys.hpp"

namespace {

// Columns count from 1 and the end bars stand in 1 and 38, so the marker belongs in 2 to 37;
// column 2 sets bar[1].
std::string gaugeWithMarkerIn(int column) {
    std::string bar = "|" + std::string(36, '_') + "|";
    bar[static_cast<std::size_t>(column - 1)] = '+';
    return bar;
}

struct SpeedScreenTest : ::testing::Test {
    // One press changes Delay by 200, so 7200 gives 36 settings, from 7200 down to 200, one for
    // each cell of the gauge.
    SpeedScreenTest() { t.game.DelayMax = 7200; }
    TestGame t;
    // Long enough for every queued key, too short for a demonstration step from Tick 0.
    void runBriefly() { runUntilStopped(t, 0.3, runSpeedScreen); }
};

} // namespace

TEST_F(SpeedScreenTest, OpensAtTheSlowestSpeedWithEverythingShown) {
    t.game.Delay = 1234;
    runBriefly();
    EXPECT_EQ(t.game.Delay, 7200);
    EXPECT_EQ(textOnRow(t.screen(), 8).substr(14, 7), "  100  ");
    EXPECT_EQ(trimmedRow(t.screen(), 9), gaugeWithMarkerIn(2));
    EXPECT_EQ(trimmedRow(t.screen(), 10), "slower                          faster");
    EXPECT_EQ(trimmedRow(t.screen(), 11), "n reduces speed      m increases speed");
    EXPECT_EQ(trimmedRow(t.screen(), 12), "     Press Enter to play the game");
}

TEST_F(SpeedScreenTest, KeysMoveTheGaugeWithinItsEnds) {
    struct Case {
        int m, n; // presses of "m" then of "n"
        float delay;
        const char* number;
        int marker;
    };
    // The number shown is 7300 - Delay and the marker's column is 2 + (7200 - Delay) / 200. With
    // 36 m and 3 n, Delay stops at 200 after 35 presses, then goes back to 800, which gives 6500
    // and column 34.
    const Case cases[] = {
        {35, 0, 200, " 7100 ", 37}, {40, 0, 200, " 7100 ", 37}, {0, 1, 7200, " 100  ", 2},
        {1, 0, 7000, " 300  ", 3},  {36, 3, 800, " 6500 ", 34}, {3, 5, 7200, " 100  ", 2},
    };
    for (const Case& c : cases) {
        TestGame u;
        u.game.DelayMax = 7200;
        for (int i = 0; i < c.m; ++i)
            u.press({"m"});
        for (int i = 0; i < c.n; ++i)
            u.press({"n"});
        runUntilStopped(u, 0.3, runSpeedScreen);
        EXPECT_EQ(u.game.Delay, c.delay) << c.m << " m, " << c.n << " n";
        EXPECT_EQ(textOnRow(u.screen(), 8).substr(15, 6), c.number) << c.m << " m, " << c.n << " n";
        EXPECT_EQ(trimmedRow(u.screen(), 9), gaugeWithMarkerIn(c.marker)) << c.m << " m";
    }
}

TEST_F(SpeedScreenTest, OnlyTheLowerCaseLettersAct) {
    t.press({"M", "N", "m", "x", std::string(keys::Up), "M"});
    runBriefly();
    EXPECT_EQ(t.game.Delay, 7000);
    EXPECT_TRUE(t.game.Keys.empty());
}

TEST_F(SpeedScreenTest, TheGaugeIsRedrawnOnlyWhenTheSpeedChanges) {
    for (int i = 0; i < 35; ++i)
        t.press({"m"});
    bool marked = false;
    t.host.OnFrame = [&](HeadlessHost&, const Screen&, std::deque<std::string>& keys, double) {
        // Waits until the 35 presses have reached the fastest speed, as an earlier redraw would
        // wipe out the pixel.
        if (marked || t.game.Delay != 200)
            return;
        // A stray pixel on the bar, then presses that cannot make the game any faster.
        t.screen().Pixels[static_cast<std::size_t>(66 * 320 + 3)] = 99;
        for (const char* key : {"m", "m", "M"})
            keys.push_back(key);
        marked = true;
    };
    runBriefly();
    EXPECT_EQ(t.game.Delay, 200);
    EXPECT_EQ(pixel(t.screen(), 3, 66), 99);
}

TEST_F(SpeedScreenTest, TheBlocksStepWhenTickPassesDelayAndKeepTheirPlace) {
    struct Case {
        float tick, demoX, stepped;
    };
    // A step adds 8, and 312 + 8 = 320, the width of the screen, becomes 0. In the last case Tick
    // begins at 0 and cannot pass 7200 in so short a run.
    const Case cases[] = {{7200, 0, 8}, {7200, 312, 0}, {7200, 152, 160}, {0, 152, 152}};
    for (const Case& c : cases) {
        TestGame u;
        u.game.DelayMax = 7200;
        u.game.Tick = c.tick;
        u.game.Pages.demoX = c.demoX;
        runUntilStopped(u, 0.3, runSpeedScreen);
        EXPECT_EQ(u.game.Pages.demoX, c.stepped) << "from " << c.demoX << " with Tick " << c.tick;
    }
}

TEST_F(SpeedScreenTest, TheBlocksAreThreeBevelledCellsEach) {
    t.game.Tick = 7200;
    // The single step of this run takes demoX from 96 to 104, the red block's left edge; the
    // purple one mirrors it at 320 - 104 = 216.
    t.game.Pages.demoX = 96;
    runBriefly();
    const int red = 104, purple = 320 - 104;
    for (int cell = 0; cell < 3; ++cell) {
        const int ry = 100 + 8 * cell, py = 124 + 8 * cell;
        EXPECT_EQ(pixel(t.screen(), red, ry), 4);
        EXPECT_EQ(pixel(t.screen(), red + 4, ry + 4), 4);
        EXPECT_EQ(pixel(t.screen(), red + 1, ry + 1), 0);
        EXPECT_EQ(pixel(t.screen(), red + 6, ry + 6), 15);
        EXPECT_EQ(pixel(t.screen(), purple, py), 5);
        EXPECT_EQ(pixel(t.screen(), purple + 4, py + 4), 5);
        EXPECT_EQ(pixel(t.screen(), purple + 1, py + 1), 0);
        EXPECT_EQ(pixel(t.screen(), purple + 6, py + 6), 15);
    }
    // The old places are cleared: nothing else is lit in the two strips.
    EXPECT_EQ(litPixels(t.screen(), 0, 100, red - 1, 123), 0);
    EXPECT_EQ(litPixels(t.screen(), red + 8, 100, 319, 123), 0);
    EXPECT_EQ(litPixels(t.screen(), 0, 124, purple - 1, 147), 0);
    EXPECT_EQ(litPixels(t.screen(), purple + 8, 124, 319, 147), 0);
}

TEST_F(SpeedScreenTest, AtDemoXZeroThePurpleBlockIsOffTheScreen) {
    t.game.Tick = 7200;
    // Steps to 0, which puts the purple block at 320, one column past the last.
    t.game.Pages.demoX = 312;
    runBriefly();
    EXPECT_EQ(t.game.Pages.demoX, 0);
    EXPECT_EQ(pixel(t.screen(), 4, 104), 4);
    EXPECT_EQ(litPixels(t.screen(), 8, 100, 319, 123), 0);
    EXPECT_EQ(litPixels(t.screen(), 0, 124, 319, 147), 0);
}

TEST_F(SpeedScreenTest, EnterStartsTheGameAfterFinishingItsPass) {
    t.game.Tick = 10;
    t.press({"m", "m", "\r", "m"});
    runSpeedScreen(t.game);
    EXPECT_EQ(t.game.Delay, 6800);
    EXPECT_EQ(t.game.Tick, 13); // the pass that read Enter counted too
    // The m behind Enter is left for the game: each pass took one key, and three passes brought
    // Tick from 10 to 13.
    EXPECT_EQ(t.game.Keys.size(), 1u);
    EXPECT_EQ(t.game.GameState, Playing);
}
