#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pages/difficulty.hpp"
#include "pages/screen_checks.hpp"
#include "pages/speed.hpp"

namespace {

using Design = std::set<std::pair<int, int>>;

// The grid places of the shape drawn with grid cell (0, 0) at (left, top): a red frame.
Design designAt(const Screen& screen, int left, int top) {
    Design places;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (pixel(screen, left + 8 * i, top + 8 * j) == 4)
                places.insert({i, j});
    return places;
}

// What one drawing of the difficulty screen shows of its shapes.
struct Drawing {
    int firstCentre; // colour at the centre of shape 0's first cell
    Design shape9, shape10;
};

// Runs the difficulty screen: the keys to reach a level, then `repeats` more, each typed once
// the screen stands drawn and waits; gives what every drawing showed.
std::vector<Drawing> redraws(const std::vector<std::string>& toLevel, const std::string& repeat,
                             int repeats, float& level) {
    TestGame t;
    t.game.DelayMax = 7200;
    for (const std::string& key : toLevel)
        t.game.Keys.push_back(key);
    std::vector<Drawing> drawings;
    double quietSince = 0; // the last moment a key was waiting
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                         double now) {
        if (!t.game.Keys.empty())
            quietSince = now;
        if (now < quietSince + 0.2 || static_cast<int>(drawings.size()) > repeats)
            return; // keys not taken yet, the screen still being drawn, or all seen
        drawings.push_back(
            {pixel(screen, 12, 20), designAt(screen, 120, 64), designAt(screen, 180, 64)});
        quietSince = now;
        if (static_cast<int>(drawings.size()) <= repeats)
            keys.push_back(repeat);
    };
    runUntilStopped(t, 0.3 * (repeats + 2) + 0.5, runDifficultyScreen);
    level = t.game.Level;
    return drawings;
}

} // namespace

TEST(EdgeCasesDifficulty, MAtTenAndNAtZeroChangeNothingButRedrawTheScreen) {
    struct Case {
        int presses; // "m" presses to the level
        const char* key;
        float level;
    };
    for (const Case& c : {Case{10, "m", 10}, Case{0, "n", 0}}) {
        float level = -1;
        const auto drawings = redraws(
            std::vector<std::string>(static_cast<std::size_t>(c.presses), "m"), c.key, 4, level);
        EXPECT_EQ(level, c.level) << c.key;
        ASSERT_EQ(drawings.size(), 5u) << c.key;
        std::set<int> colours; // every redraw gives shape 0 a new colour
        for (const Drawing& d : drawings)
            colours.insert(d.firstCentre);
        EXPECT_EQ(colours.size(), drawings.size()) << c.key;
    }
}

TEST(EdgeCasesDifficulty, EveryRedrawGivesShapesNineAndTenANewDesign) {
    float level = -1;
    const auto drawings = redraws(std::vector<std::string>(10, "m"), "x", 5, level);
    ASSERT_EQ(drawings.size(), 6u);
    std::set<Design> nines, tens;
    for (const Drawing& d : drawings) {
        EXPECT_FALSE(d.shape9.empty());
        EXPECT_FALSE(d.shape10.empty());
        nines.insert(d.shape9);
        tens.insert(d.shape10);
    }
    EXPECT_GE(nines.size(), 4u);
    EXPECT_GE(tens.size(), 4u);
}

namespace {

std::string gaugeWithMarkerIn(int column) {
    std::string bar = "|" + std::string(36, '_') + "|";
    bar[static_cast<std::size_t>(column - 1)] = '+';
    return bar;
}

} // namespace

TEST(EdgeCasesSpeed, EnterAtOnceStartsAtTheSlowestSpeed) {
    TestGame t;
    t.game.DelayMax = 7200;
    t.game.Delay = 1234;
    t.press({"\r"}); // waiting already, so that the first pass reads it
    // The speed screen as it stood before the playfield replaced it, taken after every
    // drawing, since the whole screen passes between two frames.
    Screen gauge;
    t.lookAfterEveryStep([&](std::deque<std::string>&) {
        if (trimmedRow(t.screen(), 11) == "n reduces speed      m increases speed")
            gauge = pictureOf(t.screen());
    });
    runSpeedScreen(t.game);
    EXPECT_EQ(t.game.Delay, 7200);
    EXPECT_EQ(t.game.GameState, Playing);
    EXPECT_EQ(textOnRow(gauge, 8).substr(14, 7), "  100  ");
    EXPECT_EQ(trimmedRow(gauge, 9), gaugeWithMarkerIn(2));
}

TEST(EdgeCasesSpeed, NAtTheSlowestSpeedDoesNotRedrawTheGauge) {
    TestGame t;
    t.game.DelayMax = 7200;
    bool marked = false;
    t.host.OnFrame = [&](HeadlessHost&, const Screen&, std::deque<std::string>& keys, double now) {
        if (marked || now < 0.1)
            return;
        // A stray pixel on the bar, then presses that cannot make the game any slower.
        t.screen().Pixels[static_cast<std::size_t>(66 * 320 + 3)] = 99;
        for (const char* key : {"n", "n", "N"})
            keys.push_back(key);
        marked = true;
    };
    runUntilStopped(t, 0.3, runSpeedScreen);
    ASSERT_TRUE(marked);
    EXPECT_TRUE(t.game.Keys.empty());
    EXPECT_EQ(t.game.Delay, 7200);
    EXPECT_EQ(pixel(t.screen(), 3, 66), 99);
}
