/*
 * Runs the main loop from play to the end of a game on a headless host, with keys scripted at game
 * seconds. The quit key stops play, the typed name and the score go into score.txt, and the answer
 * to the last question decides the GameState left behind: 1 after n, 0 after y. A frame callback
 * reads the screen along the way.
 */
#include <gtest/gtest.h>

#include "flow/play_loop.hpp"
#include "rules/pieces.hpp"
#include "rules/playfield.hpp"
#include "support/test_support.hpp"

namespace {

// A game at the slowest speed, both pieces at their entry positions, set up and under way.
void startGame(TestGame& t, float score) {
    t.host.StopAt = 60; // a missing key ends the run, never hangs
    t.game.DelayMax = 7200;
    t.game.Delay = 7200;
    t.game.Level = 0;
    t.game.Score = score;
    for (const Player player : {Red, Purple}) {
        t.game.Pieces[std::size_t(player)].x = entryX(player);
        t.game.Pieces[std::size_t(player)].y = EntryY;
    }
    setUpPlayfield(t.game);
}

// Whether any pixel of the rectangle has the colour.
bool anyPixel(const Screen& screen, int left, int top, int right, int bottom, int color) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (pixel(screen, x, y) == color)
                return true;
    return false;
}

bool cleared(const Screen& screen) {
    for (const auto p : screen.Pixels)
        if (p != 0)
            return false;
    return true;
}

} // namespace

TEST(GameEndRun, TheQuitKeyEndsTheGameInTheTableAndNEndsTheProgram) {
    TestGame t;
    // Each line holds 99999 minus the score, then the name, so rising numbers put the best score
    // first: 99000 is 999 and 99990 is 9. The 42 made here becomes 99957 and belongs between them.
    writeBytes(t.dir / "score.txt", "99000Bo\r\n99990Cy\r\n\x1a");
    startGame(t, 42);
    t.host.send(1.0, "q"); // after both pieces have walked once
    t.host.type(1.2, "Ann\r");
    t.host.send(2.0, "n");
    bool bothInPlay = false;
    std::vector<std::string> table;
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>&,
                         double seconds) {
        if (seconds < 1.0 && anyPixel(screen, 0, 40, 319, 159, 4) &&
            anyPixel(screen, 0, 40, 319, 159, 5))
            bothInPlay = true;
        // Taken once, at the first frame that shows the question, because the screen is cleared by
        // the time the loop returns.
        if (table.empty() && textOnRow(screen, 9).substr(11, 18) == "Play again?  <Y/n>")
            for (int row = 1; row <= 6; ++row)
                table.push_back(textOnRow(screen, row).substr(0, 20));
    };
    runMainLoop(t.game);
    EXPECT_TRUE(bothInPlay);
    EXPECT_EQ(table, (std::vector<std::string>{"               TOP S", " ___________________",
                                               "                    ", "            999 Bo  ",
                                               "             42 Ann ", "              9 Cy  "}));
    EXPECT_EQ(t.game.GameState, 1);
    EXPECT_EQ(readBytes(t.dir / "score.txt"), "99000Bo\r\n99957Ann\r\n99990Cy\r\n\x1a");
    EXPECT_EQ(t.game.Pages.ScoreRowsShown, 3);
    EXPECT_TRUE(cleared(t.screen()));
    EXPECT_TRUE(t.host.Script.empty());
    // Ending soon after the n at 2.0 shows that the answer ended the run, not the stop at 60.
    EXPECT_LT(t.game.Time.Seconds, 3.0);
}

TEST(GameEndRun, AnyOtherAnswerAsksForANewGame) {
    TestGame t;
    startGame(t, 0);
    t.host.send(0.2, "q");
    // Enter alone leaves the name empty, so the saved line is just the number.
    t.host.type(0.3, "\r");
    t.host.send(0.6, "y");
    runMainLoop(t.game);
    EXPECT_EQ(t.game.GameState, 0);
    EXPECT_EQ(readBytes(t.dir / "score.txt"), "99999\r\n\x1a");
}
