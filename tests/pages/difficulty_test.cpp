/*
 * Checks the difficulty screen by feeding it key presses and then reading the game state, the
 * texts and single pixels. Cases go through runToLevel, which queues the keys before the screen
 * starts and stops the run after half a second. No key list holds Enter, so the screen is still
 * standing when the results are read. The shape tests locate their pixels through ShapeAreas, and
 * the last test also steps in between frames to change the picture and type a further key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/difficulty.hpp"
#include "pages/screen_checks.hpp"

namespace {

// Keys typed on the difficulty screen: m presses of "m", then n presses of "n".
std::vector<std::string> presses(int m, int n = 0) {
    std::vector<std::string> keys(static_cast<std::size_t>(m), "m");
    keys.insert(keys.end(), static_cast<std::size_t>(n), "n");
    return keys;
}

void runToLevel(TestGame& t, const std::vector<std::string>& keys) {
    t.game.DelayMax = 7200;
    for (const std::string& key : keys)
        t.game.Keys.push_back(key);
    runUntilStopped(t, 0.5, runDifficultyScreen);
}

// The square in which shape k of the level is drawn.
struct ShapeArea {
    int Left, Top, Size;
};
// Indexed by shape number, 0 to 10. Cells are 8 pixels wide, so a size of 16, 24 or 32 means a
// square of 2, 3 or 4 cells.
constexpr ShapeArea ShapeAreas[] = {
    {8, 16, 16},   {42, 16, 16},  {76, 16, 24},  {110, 16, 32}, {144, 16, 32}, {178, 16, 24},
    {212, 16, 24}, {246, 16, 24}, {280, 16, 24}, {120, 64, 24}, {180, 64, 32},
};

// A single lit pixel counts as shown. The right and bottom edges are inclusive, hence the minus
// one: shape 0 is searched from x = 8 to 23.
bool shapeShown(const Screen& screen, int k) {
    const ShapeArea& a = ShapeAreas[k];
    return litPixels(screen, a.Left, a.Top, a.Left + a.Size - 1, a.Top + a.Size - 1) > 0;
}

} // namespace

TEST(DifficultyScreen, TheLevelStaysWithinZeroAndTen) {
    struct Case {
        std::vector<std::string> keys;
        float level;
        const char* shown; // row 16 from column 17
    };
    // Twelve presses of m must stop at 10, and n at level 0 must stay at 0. Going from 10 back to
    // 9 also shows that the second digit is wiped.
    const Case cases[] = {
        {{}, 0, "   0  "},
        {presses(1), 1, "   1  "},
        {presses(12), 10, "   10  "},
        {presses(0, 2), 0, "   0  "},
        {presses(10, 1), 9, "   9   "},
        {presses(3, 1), 2, "   2  "},
        {{"M", "m", "N", "x", "m"}, 2, "   2  "},
    };
    for (const Case& c : cases) {
        TestGame t;
        // Level and score start at values other than zero, so the test fails if the screen does
        // not reset them: with no keys at all the level must still come out as 0.
        t.game.Level = 7;
        t.game.Score = 321;
        runToLevel(t, c.keys);
        EXPECT_EQ(t.game.Level, c.level) << c.shown;
        EXPECT_EQ(t.game.Score, 0);
        EXPECT_EQ(textOnRow(t.screen(), 16).substr(16, std::string(c.shown).size()), c.shown);
    }
}

TEST(DifficultyScreen, TheNotesFollowTheLevel) {
    struct Case {
        std::vector<std::string> keys;
        const char* row23;
        const char* row24;
    };
    // Obstacles come on at level 3, the preview goes off at 6 and the random designs start at 9.
    // The last two cases come down from above, 9 to 8 and 6 to 2, so a note left over from the
    // higher level would show.
    const Case cases[] = {
        {presses(0), "   Preview pieces        Obstacles off", ""},
        {presses(2), "   Preview pieces        Obstacles off", ""},
        {presses(3), "   Preview pieces        Obstacles on", ""},
        {presses(5), "   Preview pieces        Obstacles on", ""},
        {presses(6), "   Preview off           Obstacles on", ""},
        {presses(9), "   Preview off           Obstacles on",
         "   Pieces 9 and 10 are random designs"},
        {presses(10), "   Preview off           Obstacles on",
         "   Pieces 9 and 10 are random designs"},
        {presses(9, 1), "   Preview off           Obstacles on", ""},
        {presses(6, 4), "   Preview pieces        Obstacles off", ""},
    };
    for (const Case& c : cases) {
        TestGame t;
        runToLevel(t, c.keys);
        EXPECT_EQ(trimmedRow(t.screen(), 23), c.row23) << "level " << t.game.Level;
        EXPECT_EQ(trimmedRow(t.screen(), 24), c.row24) << "level " << t.game.Level;
    }
}

TEST(DifficultyScreen, ShowsTheTextsOfTheScreen) {
    TestGame t;
    runToLevel(t, {});
    EXPECT_EQ(trimmedRow(t.screen(), 1), "     Pieces that will confront you:");
    EXPECT_EQ(trimmedRow(t.screen(), 17), "     Press m for greater difficulty");
    EXPECT_EQ(trimmedRow(t.screen(), 18), "      Press n for less difficulty");
    EXPECT_EQ(trimmedRow(t.screen(), 19), "        Press Enter to continue");
}

TEST(DifficultyScreen, ShowsTheShapesUpToTheLevelAsRedPieces) {
    for (const int level : {0, 2, 5, 8, 9, 10}) {
        // With extra = 1 the shape above the level has already been drawn, so it must be erased
        // again: level 2 is then reached by three m and one n, and shape 3 must be gone.
        for (const int extra : {0, 1}) { // reached directly, or from one level higher
            if (level + extra > 10)
                continue;
            TestGame t;
            runToLevel(t, presses(level + extra, extra));
            for (int k = 0; k <= 10; ++k)
                EXPECT_EQ(shapeShown(t.screen(), k), k <= level)
                    << "shape " << k << " on level " << level << (extra ? " from above" : "");
        }
    }
    TestGame t;
    runToLevel(t, presses(1));
    EXPECT_EQ(pixel(t.screen(), 8, 16), 4);  // the red frame of shape 0's first cell
    EXPECT_NE(pixel(t.screen(), 12, 20), 0); // its centre
    EXPECT_EQ(pixel(t.screen(), 42, 16), 4); // shape 1, off the cell boundaries
    // Shape 1 starts at x = 42, so this is the centre of its second cell across and down: 42 + 8 +
    // 4 and 16 + 8 + 4.
    EXPECT_NE(pixel(t.screen(), 54, 28), 0);
}

TEST(DifficultyScreen, EveryRedrawGivesNewColoursAndLeavesTheRestOfTheScreen) {
    TestGame t;
    std::vector<int> before;
    // The frame callback runs many times, so this flag limits it to one sample and one key.
    bool pressed = false;
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                         double now) {
        if (pressed || now < 0.2) // the screen is drawn and waits for a key
            return;
        for (int k = 0; k <= 1; ++k)
            before.push_back(pixel(screen, ShapeAreas[k].Left + 4, 20));
        t.screen().Pixels[static_cast<std::size_t>(106 * 320 + 10)] = 99; // row 14, untouched
        keys.push_back("M");
        pressed = true;
    };
    runToLevel(t, presses(1));
    ASSERT_TRUE(pressed);
    // One changed colour out of two is enough, because a random colour may happen to repeat for
    // one of the shapes.
    EXPECT_TRUE(pixel(t.screen(), 12, 20) != before[0] || pixel(t.screen(), 46, 20) != before[1]);
    EXPECT_EQ(pixel(t.screen(), 10, 106), 99);
}
