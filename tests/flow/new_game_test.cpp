/*
 * Runs the new-game pages on keys queued beforehand and checks the state they leave: three presses
 * of m give level 3, Enter moves on, and the old score of 99 and delay of 300 are gone.
 */
#include <gtest/gtest.h>

#include "flow/new_game.hpp"
#include "rules/game.hpp"
#include "support/test_support.hpp"

TEST(NewGame, EnterPutsThePiecesAtTheirEntryAndGoesOnToTheSpeedScreen) {
    TestGame t;
    t.game.DelayMax = 7200;
    t.game.Score = 99;
    t.game.Delay = 300;
    t.press({"m", "m", "m", "\r", "n", "\r"});
    runNewGame(t.game);
    EXPECT_EQ(t.game.Level, 3);
    EXPECT_EQ(t.game.Score, 0);
    EXPECT_EQ(t.game.Delay, 7200); // "n" on the speed screen, at the slowest already
    EXPECT_EQ(t.game.Pieces[Red].x, 8);
    EXPECT_EQ(t.game.Pieces[Red].y, 80);
    EXPECT_EQ(t.game.Pieces[Purple].x, 288);
    EXPECT_EQ(t.game.Pieces[Purple].y, 80);
    EXPECT_TRUE(t.game.Keys.empty());
    EXPECT_EQ(t.game.GameState, Playing);
}
