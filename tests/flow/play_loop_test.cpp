/*
 * Drives single iterations and keys of the play loop and compares game state, pixels and score
 * file with worked-out values. playIteration counts Tick up by one: halfway through Delay purple
 * steps left; past Delay red steps right, Tick restarts at 0, the status line is drawn, and level
 * and delay move on. In an iteration without a step, one waiting key goes to dispatchKey, where
 * the first matching binding acts. The game-over and boss pages read their keys inside
 * dispatchKey, so tests queue those before calling it.
 */
#include <cmath>

#include "flow/play_loop.hpp"
#include "platform/input/keys.hpp"
#include "rules/pieces.hpp"
#include "rules/play_fixture.hpp"
#include "rules/playfield.hpp"

namespace {

// A 40-column text row with each text placed at its column (from 1).
std::string rowWith(std::initializer_list<std::pair<int, std::string>> texts) {
    std::string row(40, ' ');
    for (const auto& [column, text] : texts)
        row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

// Both pieces drawn in an open field with borders: red at (40, 80), purple at (240, 80).
struct OpenField : PlayGame {
    OpenField() {
        drawBorderRows(s);
        for (const Player player : {Red, Purple}) {
            setShape(g, player, 1, Corner);
            placePiece(g, player, player == Red ? 40 : 240, 80);
            drawPiece(g, player);
        }
    }
    Place at(Player player) const {
        return {static_cast<int>(g.Pieces[player].x), static_cast<int>(g.Pieces[player].y)};
    }
    // The automatic red step comes with the next iteration.
    void makeRedStepDue() { g.Tick = g.Delay; }
};

// The fixture gives a test one open field; tests that run several cases from the same start build
// a fresh game inside their loop.
struct MainLoop : ::testing::Test, OpenField {};

// A next piece that finds its entry blocked, on an empty field.
using BlockedEntry = PlayTest;

} // namespace

TEST_F(MainLoop, StatusLineTextAndColumns) {
    struct StatusCase {
        float delay, score, level;
        std::string row;
    };
    // With DelayMax 7200, sp is 7300 less the whole part of the delay: 3456.7 gives 7300 - 3456 =
    // 3844. The sc text starts one column further left for every two more digits, at 17 for 99, 16
    // for 123 and 15 for 12345; dif moves from 34 to 33 at level 10.
    const StatusCase cases[] = {
        {7200, 0, 0, rowWith({{1, "sp= 100 "}, {17, "sc= 0    "}, {34, "dif= 0 "}})},
        {7200, 99, 3, rowWith({{1, "sp= 100 "}, {17, "sc= 99    "}, {34, "dif= 3 "}})},
        {200, 123, 10, rowWith({{1, "sp= 7100 "}, {16, "sc= 123    "}, {33, "dif= 10 "}})},
        {3456.7f, 1000, 9, rowWith({{1, "sp= 3844 "}, {16, "sc= 1000    "}, {34, "dif= 9 "}})},
        {7199.5f, 12345, 5, rowWith({{1, "sp= 101 "}, {15, "sc= 12345    "}, {34, "dif= 5 "}})},
        {400, 123456, 1, rowWith({{1, "sp= 6900 "}, {15, "sc= 123456    "}, {34, "dif= 1 "}})},
    };
    for (const StatusCase& c : cases) {
        TestGame fresh;
        Game& game = fresh.game;
        game.DelayMax = 7200;
        game.Delay = c.delay;
        game.Score = c.score;
        game.Level = c.level;
        showStatusLine(game);
        EXPECT_EQ(textOnRow(fresh.screen(), 22), c.row) << c.delay << ' ' << c.score;
    }
}

TEST_F(MainLoop, StatusLineBarIsTwoGreyRowsAcrossTheWidth) {
    // The colour 9 underneath shows where the bar stops: row 178 must still have it.
    fillBox(s, 0, 168, 319, 199, 9);
    showStatusLine(g);
    for (int x = 0; x < 320; ++x) {
        EXPECT_EQ(pixel(s, x, 176), 7);
        EXPECT_EQ(pixel(s, x, 177), 7);
        EXPECT_EQ(pixel(s, x, 178), 9);
    }
}

TEST_F(MainLoop, AutomaticStepsComeHalfwayAndAtTheEndOfEachCycle) {
    g.Delay = 400;
    const Place red = at(Red), purple = at(Purple);
    // The purple step must come at Tick 200 exactly, so 199 iterations leave the piece where it
    // was.
    for (int k = 1; k < 200; ++k)
        playIteration(g);
    EXPECT_EQ(at(Purple), purple);
    playIteration(g); // Tick 200 = floor(400 / 2)
    EXPECT_EQ(at(Purple), Place(purple.first - 8, 80));
    for (int k = 201; k <= 400; ++k)
        playIteration(g);
    EXPECT_EQ(at(Red), red);
    playIteration(g); // Tick 401 > 400
    EXPECT_EQ(at(Red), Place(red.first + 8, 80));
    EXPECT_EQ(g.Tick, 0);
    // At level 0 a red step takes 1/750 off the delay: 400 becomes about 399.47.
    EXPECT_EQ(g.Delay, 400.0f - 400.0f / 750.0f);
    EXPECT_EQ(g.LevelCycles, 1);
    EXPECT_EQ(pixel(s, 0, 176), 7); // the status line came with the red step
}

TEST_F(MainLoop, TheStatusLineWaitsForTheFirstRedStep) {
    g.Delay = 300;
    // Tick gets to 300 but not past it: purple has stepped at 150, red has not, and the purple
    // step alone must not draw the status line.
    for (int k = 0; k < 300; ++k)
        playIteration(g);
    for (int y = 168; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(pixel(s, x, y), 0);
}

TEST_F(MainLoop, NoKeyAndNoStepDrawsNothing) {
    g.Delay = 7200;
    // A thousand iterations from here end at Tick 1010, short of the purple step at 3600.
    g.Tick = 10;
    const auto before = s.Pixels;
    for (int k = 0; k < 1000; ++k)
        playIteration(g);
    EXPECT_EQ(s.Pixels, before);
}

TEST_F(MainLoop, OneKeyPerIterationAndNoneInAnAutomaticOne) {
    t.press({"d", "d"});
    makeRedStepDue();
    playIteration(g); // the automatic step; the keys wait
    EXPECT_EQ(at(Red).first, 48);
    EXPECT_EQ(g.Keys.size(), 2u);
    playIteration(g);
    EXPECT_EQ(at(Red).first, 56);
    EXPECT_EQ(g.Keys.size(), 1u);
}

TEST_F(MainLoop, CapitalJAndKWalkLikeTheAutomaticSteps) {
    t.press({"K", "J"});
    playIteration(g);
    playIteration(g);
    EXPECT_EQ(at(Red).first, 48);
    EXPECT_EQ(at(Purple).first, 232);
}

TEST_F(MainLoop, EveryDefaultKeyReachesItsAction) {
    struct KeyCase {
        std::string key;
        Place red, purple; // positions after the key
    };
    // c and n send a piece right across, so the position found afterwards is the next piece's
    // entry, x 8 for red and 288 for purple. x, the empty key and D match no binding; D also shows
    // that case counts.
    const KeyCase cases[] = {
        {"v", {40, 88}, {240, 80}}, {"m", {40, 80}, {240, 88}}, {"J", {40, 80}, {232, 80}},
        {"j", {40, 80}, {232, 80}}, {"k", {40, 80}, {232, 80}}, {"t", {40, 72}, {240, 80}},
        {"i", {40, 80}, {240, 72}}, {"K", {48, 80}, {240, 80}}, {"d", {48, 80}, {240, 80}},
        {"f", {48, 80}, {240, 80}}, {"c", {8, 80}, {240, 80}},  {"n", {40, 80}, {288, 80}},
        {"x", {40, 80}, {240, 80}}, {"", {40, 80}, {240, 80}},  {"D", {40, 80}, {240, 80}},
    };
    for (const KeyCase& c : cases) {
        OpenField fresh;
        fresh.g.Score = 100;
        dispatchKey(fresh.g, c.key);
        EXPECT_EQ(fresh.at(Red), c.red) << c.key;
        EXPECT_EQ(fresh.at(Purple), c.purple) << c.key;
    }
}

TEST_F(MainLoop, RotateKeysTurnTheirOwnPiece) {
    // Corner after one turn. Red is checked before its own key too, so a turn of the wrong piece
    // would show.
    const std::set<Place> turned = {{0, 1}, {1, 1}, {1, 0}};
    dispatchKey(g, "u");
    EXPECT_EQ(filledPlaces(g.Pieces[Purple]), turned);
    EXPECT_EQ(filledPlaces(g.Pieces[Red]), std::set<Place>(Corner));
    dispatchKey(g, "r");
    EXPECT_EQ(filledPlaces(g.Pieces[Red]), turned);
}

TEST_F(MainLoop, TheQuitKeyRunsTheGameOverPrompt) {
    g.Score = 7;
    t.pressText("Cy\ry");
    dispatchKey(g, "q");
    EXPECT_EQ(g.GameState, NewGameWanted);
    // The file keeps 99999 minus the score: 7 gives 99992.
    EXPECT_EQ(readBytes(t.dir / "score.txt"), "99992Cy\r\n\x1a");
}

TEST_F(BlockedEntry, ANewPieceThatDoesNotFitEndsTheGame) {
    for (const bool crossing : {false, true}) {
        TestGame fresh;
        Game& game = fresh.game;
        Screen& screen = game.TheScreen;
        game.GameState = Playing;
        game.Score = 50;
        // Cells are 8 pixels wide and high, so the entry at (288, 80) is column 36, row 10.
        fillCell(screen, 36, 10); // under the purple entry
        if (!crossing)
            fillCell(screen, 19, 12);
        // At (160, 88) the piece covers rows 11 and 12 from column 20, so the filled cell (19, 12)
        // stops its walk left and it lands. At x 8 the same walk takes it out across the far side
        // instead.
        setShape(game, Purple, 1, Corner);
        placePiece(game, Purple, crossing ? 8 : 160, 88);
        fresh.pressText("Al\rn");
        dispatchKey(game, game.Bindings.purpleWalkKey);
        EXPECT_EQ(game.GameState, QuitWanted);
        // Landing keeps the 50 points, 99999 - 50 = 99949; crossing leaves 10 of them, 99989.
        const std::string expected = crossing ? "99989Al" : "99949Al";
        EXPECT_EQ(readBytes(fresh.dir / "score.txt"), expected + "\r\n\x1a");
        // The next piece is put at its entry even though it does not fit there.
        EXPECT_EQ(game.Pieces[Purple].x, 288);
    }
}

TEST_F(BlockedEntry, SlideStopsWhenTheGameEnds) {
    fillCell(s, 1, 10); // under the red entry
    g.Score = 3;
    setShape(g, Red, 1, Corner);
    placePiece(g, Red, 16, 80);
    t.pressText("Bo\rn");
    // The slide repeats steps until the piece is done. It has to notice that the game ended within
    // one of them, or it would go on to move the next piece.
    dispatchKey(g, g.Bindings.redDropKey);
    EXPECT_EQ(g.GameState, QuitWanted);
    EXPECT_EQ(readBytes(t.dir / "score.txt"), "99999Bo\r\n\x1a");
}

TEST_F(MainLoop, TheBossKeyHidesTheGameAndBringsItBack) {
    // The Enter that brings the game back must already be waiting, because dispatchKey returns
    // only once the game is shown again.
    t.press({"\r"});
    dispatchKey(g, "b");
    EXPECT_EQ(s.Mode, ScreenMode::GraphicsMode);
    EXPECT_EQ(g.Pages.SavedCellColors[5][10], cellCentre(s, 5, 10));
    // Without this, the comparison above would also hold for two black cells.
    EXPECT_NE(cellCentre(s, 5, 10), 0);
    EXPECT_EQ(at(Red), Place(40, 80));
}

TEST_F(MainLoop, DigitsOnlyEverSpeedTheGameUp) {
    struct DigitCase {
        float before;
        std::string key;
        float after;
    };
    // A digit asks for a delay of 400 times its value and takes effect only if that is shorter: 5
    // makes 2001 into 2000 but leaves 2000 alone, and 1 does not slow 300 down to 400. 0 changes
    // nothing.
    const DigitCase cases[] = {
        {7200, "1", 400},     {7200, "9", 3600}, {3600, "9", 3600}, {3601, "9", 3600},
        {2000, "5", 2000},    {2001, "5", 2000}, {300, "1", 300},   {7200, "0", 7200},
        {3000.5f, "7", 2800}, {7200, "5", 2000},
    };
    for (const DigitCase& c : cases) {
        g.Delay = c.before;
        dispatchKey(g, c.key);
        EXPECT_EQ(g.Delay, c.after) << c.before << ' ' << c.key;
    }
}

TEST_F(MainLoop, ADigitBelowTheTickMakesTheRedStepAtOnce) {
    g.Delay = 7200;
    g.Tick = 3000;
    t.press({"1"});
    playIteration(g);
    EXPECT_EQ(g.Delay, 400);
    // The purple step belongs to Tick 200, half of the new delay, and Tick is already past 3000,
    // so the step is skipped rather than caught up.
    const Place purple = at(Purple);
    playIteration(g); // Tick 3002 > 400
    EXPECT_EQ(at(Red).first, 48);
    EXPECT_EQ(at(Purple), purple); // no purple step in that cycle
    EXPECT_EQ(g.Tick, 0);
}

TEST_F(MainLoop, ABindingAheadOfTheWalkEntriesTakesTheAutomaticSteps) {
    // Automatic steps go through the same bindings as typed keys, as J for purple and K for red,
    // so an earlier entry bound to one of those letters gets them.
    g.Bindings.redDownKey = "J";
    g.Bindings.purpleUpKey = "K";
    g.Delay = 400;
    g.Tick = 199;
    playIteration(g); // the automatic purple step moves red down
    EXPECT_EQ(at(Red), Place(40, 88));
    EXPECT_EQ(at(Purple), Place(240, 80));
    makeRedStepDue();
    playIteration(g); // and the automatic red step moves purple up
    EXPECT_EQ(at(Red), Place(40, 88));
    EXPECT_EQ(at(Purple), Place(240, 72));
}

TEST_F(MainLoop, TheEarlierEntryWinsASharedKey) {
    g.Bindings.redUpKey = "d";     // entry 4, ahead of the red walk of entry 6
    g.Bindings.redRotateKey = "n"; // entry 10, behind the purple slide of entry 8
    dispatchKey(g, "d");
    EXPECT_EQ(at(Red), Place(40, 72));
    dispatchKey(g, "n");
    EXPECT_EQ(filledPlaces(g.Pieces[Red]), std::set<Place>(Corner));
    EXPECT_EQ(at(Purple).first, 288);
}

TEST_F(MainLoop, AnEmptyBindingActsWheneverNoKeyWaits) {
    // An iteration with no key waiting dispatches the empty string, which this binding equals.
    g.Bindings.redRotateKey = "";
    g.Bindings.purpleDownKey = "mm"; // longer than any key: never matches
    dispatchKey(g, "m");
    EXPECT_EQ(at(Purple), Place(240, 80));
    g.Tick = 10;
    playIteration(g);
    EXPECT_EQ(filledPlaces(g.Pieces[Red]), (std::set<Place>{{0, 1}, {1, 1}, {1, 0}}));
}

TEST_F(MainLoop, FiftyRedStepsFromLevelZeroToOne) {
    g.Level = 0;
    g.LevelCycles = 0;
    g.Delay = 7200;
    for (int step = 1; step <= 49; ++step) {
        makeRedStepDue();
        playIteration(g);
    }
    EXPECT_EQ(g.Level, 0);
    EXPECT_EQ(g.LevelCycles, 49);
    const float delay = g.Delay;
    makeRedStepDue();
    playIteration(g);
    EXPECT_EQ(g.Level, 1);
    EXPECT_EQ(g.LevelCycles, 0);
    EXPECT_EQ(g.Delay, delay - delay / 760.0f);        // the decay of the new level
    EXPECT_EQ(textOnRow(s, 22).substr(33), "dif= 0 "); // shown before the rise
}

TEST_F(MainLoop, LevelStepsGrowAndStopAtTen) {
    // Leaving a level takes 50 red steps times the level plus one: 50 at level 0, 300 at level 5.
    // At level 10 the counter still returns to 0 after 550, but the level stays.
    const std::pair<float, int> cases[] = {{0, 50}, {1, 100}, {5, 300}, {9, 500}, {10, 550}};
    for (const auto& [level, steps] : cases) {
        PlayGame fresh;
        Game& game = fresh.g;
        game.Level = level;
        game.Bindings.redUpKey = "K"; // the red steps only move the piece: nothing lands
        for (int step = 1; step < steps; ++step) {
            game.Tick = game.Delay;
            playIteration(game);
        }
        EXPECT_EQ(game.Level, level) << level;
        game.Tick = game.Delay;
        playIteration(game);
        EXPECT_EQ(game.Level, std::min(level + 1, 10.0f)) << level;
        EXPECT_EQ(game.LevelCycles, 0) << level;
    }
}

TEST_F(MainLoop, LevelCyclesCarryOverIntoALowerLevel) {
    g.Level = 0;
    // The step makes this 121, far past the 50 that level 0 needs, so the rise cannot depend on
    // hitting the count exactly. The surplus is dropped, not kept for level 1.
    g.LevelCycles = 120; // left by a game that ended on a higher level
    makeRedStepDue();
    playIteration(g);
    EXPECT_EQ(g.Level, 1);
    EXPECT_EQ(g.LevelCycles, 0);
}

TEST_F(MainLoop, DelayDecaysInSinglePrecisionAndStopsAt200) {
    // 200.5 loses about 0.27 and stays above the floor; 200.1 would fall to about 199.83 and is
    // held at 200.
    const std::pair<float, float> cases[] = {
        {7200, 7200.0f - 7200.0f / 750.0f},
        {1000.3f, 1000.3f - 1000.3f / 750.0f},
        {200.5f, 200.5f - 200.5f / 750.0f},
        {200.1f, 200},
        {200, 200},
    };
    for (const auto& [before, after] : cases) {
        g.Level = 0;
        g.LevelCycles = 0;
        g.Delay = before;
        makeRedStepDue();
        playIteration(g);
        EXPECT_EQ(g.Delay, after) << before;
    }
    float delay = 7200; // many steps in a row, each rounded to single precision
    g.Delay = delay;
    for (int step = 0; step < 40; ++step) {
        // Resetting both keeps the divisor at 750 for the whole run, so the expected value can
        // follow the same single-precision steps.
        g.Level = 0;
        g.LevelCycles = 0;
        makeRedStepDue();
        playIteration(g);
        delay = delay - delay / 750.0f;
    }
    EXPECT_EQ(g.Delay, delay);
}

TEST_F(MainLoop, TheLoopEndsWhenTheGameStateChanges) {
    g.Delay = 400;
    // Here the keys come from the host at their game seconds, and the n after the name is what
    // lets the loop return.
    t.host.send(0.2, "q");
    t.host.type(0.3, "Di\rn");
    runMainLoop(g);
    EXPECT_EQ(g.GameState, QuitWanted);
    EXPECT_EQ(readBytes(t.dir / "score.txt"), "99999Di\r\n\x1a");
}
