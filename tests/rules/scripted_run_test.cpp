#include "flow/play_loop.hpp"
#include "flow/start_up.hpp"
#include "platform/input/keys.hpp"
#include "play_fixture.hpp"
#include "rules/pieces.hpp"
#include "rules/playfield.hpp"

namespace {

// A new game on level 0 at the slowest speed, as the difficulty and speed screens leave it.
struct NewGame : PlayGame {
    NewGame() {
        g.Level = 0;
        g.Score = 0;
        for (const Player player : {Red, Purple})
            placePiece(g, player, entryX(player), EntryY);
        setUpPlayfield(g);
    }
};

struct ScriptedRun : ::testing::Test, NewGame {};

} // namespace

TEST_F(ScriptedRun, WalkSlideLandRemoveAColumnAndSteerThePurplePiece) {
    // Column 20 full but for row 11: the red corner piece (c, 10) (c, 11) (c + 1, 11) fills
    // the gap when it lands at c = 19.
    for (int row = 5; row <= 19; ++row)
        if (row != 11)
            fillCell(s, 20, row);
    t.host.send(0.05, "d"); // red one step
    t.host.send(0.10, "c"); // red slides, lands; column 20 goes and the left side moves right
    // About 0.4 s: the automatic purple step, to x 280.
    t.host.send(0.50, "i"); // purple up to row 9
    t.host.send(0.60, "u"); // and turned: (0, 1) (1, 1) (1, 0)
    // About 0.8 s: the automatic red step and the first status line.
    t.host.send(1.00, "n"); // purple slides against the moved red blocks and lands
    // About 1.2 s: the automatic purple step of the new purple piece.
    t.host.StopAt = 1.4;
    EXPECT_THROW(runMainLoop(g), QuitRequested);

    EXPECT_EQ(g.Score, 1);
    EXPECT_EQ(g.Level, 0);
    EXPECT_EQ(g.LevelCycles, 1);
    EXPECT_EQ(g.Delay, 7200.0f - 7200.0f / 750.0f);
    EXPECT_EQ(g.GameState, Playing);
    EXPECT_EQ(g.Pieces[Red].x, 16);
    EXPECT_EQ(g.Pieces[Purple].x, 280);
    // clang-format off
    const std::vector<std::string> field = {
        //         1111111111222222222233333333334
        // 234567890123456789012345678901234567890
        ".....................P................",  // row 9
        ".R.................RPP............P...",  // row 10
        ".RR................R..............PP..",  // row 11
    };
    // clang-format on
    EXPECT_EQ(picture(s, 1, 38, 9, 11), field);
    EXPECT_EQ(picture(s, 0, 0, 5, 19), std::vector<std::string>(15, "."));
    for (const int row : {5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19})
        EXPECT_EQ(picture(s, 0, 39, row, row).front(), std::string(40, '.')) << row;
    EXPECT_EQ(textOnRow(s, 22), std::string("sp= 100         sc= 1            dif= 0 "));
    EXPECT_EQ(pixel(s, 319, 177), 7);
}

TEST(ScriptedRunEnd, TheQuitKeyOrABlockedEntryEndsTheGameAndTheLoop) {
    struct Timed {
        double at;
        const char* text;
    };
    struct Case {
        const char* what;
        std::vector<Timed> keys;
        Timed name, again; // the name typed and the answer to "Play again?"
        int state;
        const char* file;
    };
    const Case cases[] = {
        {"the quit key",
         {{0.05, "d"}, {0.10, "q"}},
         {0.20, "Eve\r"},
         {0.50, "n"},
         QuitWanted,
         "99999Eve\r\n\x1a"},
        {"a blocked entry",
         {{0.05, "j"},  // purple one step, to x 280
          {0.10, "d"},  // red one step
          {0.15, "c"},  // red slides and lands against the purple piece
          {0.20, "n"}}, // purple is blocked at once and lands where it stands: its own
                        // cell (36, 11) now blocks the next purple piece at the entry
         {0.30, "Flo\r"},
         {0.60, "y"},
         NewGameWanted,
         "99999Flo\r\n\x1a"},
    };
    for (const Case& c : cases) {
        NewGame run;
        for (const Timed& key : c.keys)
            run.t.host.send(key.at, key.text);
        run.t.host.type(c.name.at, c.name.text);
        run.t.host.send(c.again.at, c.again.text);
        run.t.host.StopAt = 60;
        runMainLoop(run.g);
        EXPECT_EQ(run.g.GameState, c.state) << c.what;
        EXPECT_EQ(readBytes(run.t.dir / "score.txt"), c.file) << c.what;
    }
}

TEST(Program, RunsGamesUntilThePlayerQuits) {
    TestGame t;
    t.host.StopAt = 600;
    double at = 0.5;
    auto key = [&](std::string value) {
        t.host.send(at, std::move(value));
        at += 0.5;
    };
    key("\r"); // ends the colour sweep
    key("\r"); // ends the stars
    key("3");  // play
    for (const char* name : {"Ann\r", "Bob\r"}) {
        key("\r"); // level 0
        key("\r"); // slowest speed
        key("q");
        t.host.type(at, name);
        at += 1;
        key(name[0] == 'A' ? "y" : "n");
    }
    runProgram(t.game);
    EXPECT_EQ(t.game.DelayMax, 7200);
    EXPECT_EQ(t.game.GameState, QuitWanted);
    EXPECT_EQ(readBytes(t.dir / "score.txt"), "99999Ann\r\n99999Bob\r\n\x1a");
}
