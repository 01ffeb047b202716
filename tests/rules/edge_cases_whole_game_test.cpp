#include "flow/new_game.hpp"
#include "flow/play_loop.hpp"
#include "flow/start_up.hpp"
#include "play_fixture.hpp"

namespace {

int obstaclesOn(const Screen& screen) {
    int found = 0;
    for (const auto& [cell, kind] : fieldCells(screen))
        found += kind == 'O';
    return found;
}

void typeKeys(TestGame& t, const std::string& key, int times) {
    for (int k = 0; k < times; ++k)
        t.press({key});
}

} // namespace

// A game chosen on level 2 that rises to level 3 and beyond: its field never gets the
// eleven obstacles of a game started on level 3.
TEST(EdgeCasesWholeGame, AGameStartedBelowLevelThreeNeverGetsTheFirstElevenObstacles) {
    TestGame t;
    Game& g = t.game;
    g.DelayMax = 7200;
    // Red moves down whenever no key waits, so the pieces pass each other: nothing lands and
    // no column goes, so no scan brings an obstacle either.
    g.Bindings.redDownKey = "";
    typeKeys(t, "m", 2);
    t.press({"\r"});
    typeKeys(t, "m", 35); // the fastest speed
    t.press({"\r"});
    int most = 0;
    float highest = 0;
    t.host.OnFrame = [&](HeadlessHost& host, const Screen& screen, std::deque<std::string>&,
                         double now) {
        most = std::max(most, obstaclesOn(screen));
        if (g.Level > highest) {
            highest = g.Level;
            if (highest >= 4)
                host.StopAt = now;
        }
    };
    t.host.StopAt = 120;
    EXPECT_THROW(
        {
            runNewGame(g);
            EXPECT_EQ(g.Level, 2);
            runMainLoop(g);
        },
        QuitRequested);
    EXPECT_EQ(g.GameState, Playing);
    EXPECT_GE(highest, 4);
    EXPECT_EQ(most, 0);
}

// Automatic red steps counted in one game count on in the next, which a new game on a lower
// level shows by rising at its first automatic red step.
TEST(EdgeCasesWholeGame, LevelCyclesCarryOverThroughTheNewGameSequence) {
    TestGame t;
    Game& g = t.game;
    t.press({"\r", "\r", "3"}); // the sweep, the stars, and play
    typeKeys(t, "m", 2);
    t.press({"\r"});
    typeKeys(t, "m", 35);
    t.press({"\r"});
    float cyclesAtQuit = -1;
    bool quit = false;
    t.host.OnFrame = [&](HeadlessHost& host, const Screen&, std::deque<std::string>& keys,
                         double now) {
        if (!quit && g.GameState == Playing && g.Level == 2 && g.LevelCycles >= 60) {
            quit = true;
            cyclesAtQuit = g.LevelCycles;
            for (const char* key : {"q", "A", "l", "\r", "y", "\r", "\r"})
                keys.push_back(key);
            host.StopAt = now + 5; // a few automatic steps into the second game
        }
    };
    t.host.StopAt = 120;
    EXPECT_THROW(runProgram(g), QuitRequested);
    ASSERT_TRUE(quit);
    EXPECT_LT(cyclesAtQuit, 150); // the first game had not risen to level 3
    EXPECT_EQ(readBytes(t.dir / "score.txt").substr(5, 2), "Al");
    EXPECT_EQ(g.Level, 1) << "the second game, chosen on level 0, rose at its first red step";
    EXPECT_EQ(textOnRow(t.screen(), 22).substr(33), "dif= 1 ");
}
