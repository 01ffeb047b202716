#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/boss.hpp"
#include "pages/screen_checks.hpp"

namespace {

// A game screen in small: a piece cell, an obstacle, a border, a half-cell-off preview block,
// a status text with its grey bar.
void drawFixture(Screen& screen) {
    drawBox(screen, 24, 80, 31, 87, 4); // a red piece cell at cell (3, 10)
    floodFill(screen, 25, 81, 77, 4);
    drawBevel(screen, 24, 80);
    fillBox(screen, 160, 96, 167, 103, 11); // an obstacle at cell (20, 12)
    drawBevel(screen, 160, 96);
    fillBox(screen, 0, 32, 320, 39, 7); // the top border
    for (int k = 0; k < 40; ++k)
        drawBevel(screen, 8 * k, 32);
    drawBox(screen, 100, 0, 107, 7, 4); // a preview cell half a cell off
    floodFill(screen, 101, 1, 200, 4);
    setTextColor(screen, 7);
    setTextPosition(screen, 22, 1);
    printText(screen, "sp= 100 ", false);
    fillBox(screen, 0, 176, 320, 177, 7);
}

std::vector<int> cellCentres(const Screen& screen) {
    std::vector<int> centres;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 25; ++j)
            centres.push_back(cellCentre(screen, i, j));
    return centres;
}

// Pixels of cell (i, j) that differ from a solid block of colour c, bevelled unless c is 0.
int offBlock(const Screen& screen, int i, int j, int c) {
    int off = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int expected = c;
            if (c != 0 && ((x == 1 && y >= 1 && y <= 6) || (y == 1 && x >= 1 && x <= 6)))
                expected = 0;
            else if (c != 0 && ((x == 6 && y >= 2 && y <= 6) || (y == 6 && x >= 2 && x <= 6)))
                expected = 15;
            off += pixel(screen, 8 * i + x, 8 * j + y) != expected;
        }
    return off;
}

} // namespace

TEST(BossScreen, RebuildsEveryCellAsASolidBlockOfItsCentreColour) {
    TestGame t;
    drawFixture(t.screen());
    const std::vector<int> before = cellCentres(t.screen());
    t.press({"\r"});
    runBossScreen(t.game);
    ASSERT_EQ(t.screen().Mode, ScreenMode::GraphicsMode);
    EXPECT_EQ(cellCentres(t.screen()), before); // so every occupied cell still is
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 25; ++j)
            EXPECT_EQ(offBlock(t.screen(), i, j, cellCentre(t.screen(), i, j)), 0)
                << "cell " << i << ", " << j;
    EXPECT_NE(before[3 * 25 + 10], 0);
    EXPECT_EQ(pixel(t.screen(), 24, 80), 77); // the piece cell lost its red frame
    EXPECT_EQ(pixel(t.screen(), 100, 0), 4);  // the preview cell is whole cells of its frame
    EXPECT_EQ(pixel(t.screen(), 10, 176), 0); // the grey bar is gone
    EXPECT_EQ(t.game.Pages.SavedCellColors[20][12], 11);
}

TEST(BossScreen, LeavesTheGameAsItWas) {
    TestGame t;
    Game& g = t.game;
    g.DelayMax = 7200;
    g.Delay = 1234;
    g.Tick = 617;
    g.LevelCycles = 42;
    g.Score = 9876;
    g.Level = 4;
    g.GameState = Playing;
    g.Pieces[Red] = {104, 96, 2, {}, 1, 3, 4};
    g.Pieces[Red].cells[1][0] = 2;
    g.Pieces[Purple] = {200, 48, 1, {}, 0, 1, 2};
    g.Pages.CycleHue = 99;
    g.Pages.demoX = 64;
    const auto pieces = g.Pieces;
    t.press({"\r"});
    runBossScreen(g);
    EXPECT_EQ(g.Delay, 1234);
    EXPECT_EQ(g.Tick, 617);
    EXPECT_EQ(g.LevelCycles, 42);
    EXPECT_EQ(g.Score, 9876);
    EXPECT_EQ(g.Level, 4);
    EXPECT_EQ(g.GameState, Playing);
    for (const Player p : {Red, Purple}) {
        EXPECT_EQ(g.Pieces[p].x, pieces[p].x);
        EXPECT_EQ(g.Pieces[p].y, pieces[p].y);
        EXPECT_EQ(g.Pieces[p].size, pieces[p].size);
        EXPECT_EQ(g.Pieces[p].cells, pieces[p].cells);
        EXPECT_EQ(g.Pieces[p].fits, pieces[p].fits);
        EXPECT_EQ(g.Pieces[p].shape, pieces[p].shape);
        EXPECT_EQ(g.Pieces[p].nextShape, pieces[p].nextShape);
    }
    EXPECT_EQ(g.Pages.CycleHue, 99);
    EXPECT_EQ(g.Pages.demoX, 64);
    EXPECT_EQ(g.Bindings.bossKey, "b");
}

TEST(BossScreen, OnlyEnterLeavesTheLetter) {
    TestGame t;
    t.press({"x", "b", "q", "\r", "y"});
    runBossScreen(t.game);
    ASSERT_EQ(t.game.Keys.size(), 1u);
    EXPECT_EQ(t.game.Keys.front(), "y");

    TestGame u;
    u.press({"x", " ", "\n"});
    runUntilStopped(u, 3, runBossScreen);
    EXPECT_EQ(u.screen().Mode, ScreenMode::TextPageMode);
    EXPECT_TRUE(u.game.Keys.empty());
}

TEST(BossScreen, ShowsTheLetterOnTheTextPage) {
    TestGame t;
    runUntilStopped(t, 0.2, runBossScreen);
    ASSERT_EQ(t.screen().Mode, ScreenMode::TextPageMode);
    EXPECT_EQ(trimmedRow(t.screen(), 1), "");
    EXPECT_EQ(trimmedRow(t.screen(), 2), "");
    for (int row = 3; row <= 5; ++row) {
        const std::string line = textOnRow(t.screen(), row);
        EXPECT_EQ(line.substr(0, 5), "     ") << "row " << row;
        EXPECT_NE(line[5], ' ') << "row " << row;
    }
    EXPECT_EQ(trimmedRow(t.screen(), 6), "");
    EXPECT_EQ(trimmedRow(t.screen(), 7), "     Dear Sir:");
    EXPECT_EQ(trimmedRow(t.screen(), 8), "");
    EXPECT_EQ(textOnRow(t.screen(), 9).substr(0, 50),
              "     Thank you for your letter of the fourteenth _");
    EXPECT_EQ(trimmedRow(t.screen(), 10), "");
}

TEST(BossScreen, TheCursorBlinksWithTheClocksSecond) {
    struct Case {
        const char* lastClockText; // left by an earlier visit
        const char* cursor;        // column 50 of row 9 at 0.2, 1.2 and 2.2 seconds
    };
    // The clock turns to the next second at 0.5 s of game time, and every second after.
    const Case cases[] = {{"", "_ _"}, {"12:00:00", " _ "}, {"11:11:11", "_ _"}};
    for (const Case& c : cases) {
        TestGame t;
        t.host.StartOfDay = 12 * 3600 + 0.5;
        t.game.Pages.LastClockText = c.lastClockText;
        std::string seen;
        double next = 0.2;
        t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>&,
                             double now) {
            if (now >= next && screen.Mode == ScreenMode::TextPageMode) {
                seen += textOnRow(screen, 9)[49];
                next += 1;
            }
        };
        t.host.send(2.4, "\r");
        runBossScreen(t.game);
        EXPECT_EQ(seen, c.cursor) << "after " << c.lastClockText;
        EXPECT_EQ(t.game.Pages.LastClockText, "12:00:02");
    }
}
