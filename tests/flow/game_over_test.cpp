/*
 * Runs the game-over page on queued keys: a name ended by Enter, then the answer to the prompt.
 * The tests cover the resulting game state, the score file, the colour that fills the ring between
 * the two frames, and where prompt and frames stand for a given table length. Tests of the drawing
 * leave the prompt unanswered and let the host's stop time end it with QuitRequested, so that the
 * page is still on the screen to be read.
 */
#include <gtest/gtest.h>

#include "flow/game_over.hpp"
#include "platform/input/keys.hpp"
#include "support/test_support.hpp"

namespace {

bool cleared(const Screen& screen) {
    for (const auto p : screen.Pixels)
        if (p != 0)
            return false;
    return true;
}

// A score file of `lines` entries, so that the table shows that many with the new one.
void prepareScores(TestGame& t, int lines) {
    // Each entry is worth 99999 - 90000 = 9999 points, so a new score of 0 (99999) sorts behind
    // them all.
    std::string bytes;
    for (int i = 0; i < lines; ++i)
        bytes += "90000P" + std::to_string(i) + "\r\n";
    writeBytes(t.dir / "score.txt", bytes + "\x1a");
}

} // namespace

TEST(GameOver, OnlyNQuits) {
    const std::pair<std::string, int> answers[] = {{"n", 1},
                                                   {"N", 1},
                                                   {"y", 0},
                                                   {"Y", 0},
                                                   {"\r", 0},
                                                   {"\x1b", 0},
                                                   {"5", 0},
                                                   {" ", 0},
                                                   {std::string(keys::Up), 0},
                                                   {std::string(keys::Right), 0}};
    for (const auto& [answer, state] : answers) {
        TestGame t;
        t.host.StopAt = 600;
        // Starts from a state that is neither expected result, so a state left untouched fails the
        // check.
        t.game.GameState = 2;
        t.game.Pages.CycleHue = 40;
        t.press({"A", "\r", answer}); // the answer already waits: taken at once
        runGameOver(t.game);
        EXPECT_EQ(t.game.GameState, state) << answer;
        EXPECT_EQ(t.game.Pages.CycleHue, 41) << answer; // the ring painted once
        EXPECT_TRUE(cleared(t.screen())) << answer;
        EXPECT_TRUE(t.game.Keys.empty());
        EXPECT_EQ(readBytes(t.dir / "score.txt"), "99999A\r\n\x1a");
    }
}

TEST(GameOver, TheRingNeverTakesTheFramesColour) {
    // Each pass adds one to the hue, wrapping from 255 to 0; 7 is passed over because the frames
    // are drawn in it, so 6 goes straight to 8.
    const std::pair<int, int> steps[] = {{6, 8}, {255, 0}, {0, 1}, {247, 248}};
    for (auto [before, after] : steps) {
        TestGame t;
        t.game.Pages.CycleHue = before;
        t.press({"\r", "y"});
        runGameOver(t.game);
        EXPECT_EQ(t.game.Pages.CycleHue, after) << before;
    }
}

TEST(GameOver, ThePromptAndItsFramesStandUnderTheTable) {
    for (const int shown : {1, 4, 10}) {
        TestGame t;
        // One entry fewer than shown, as the page adds the new one itself.
        prepareScores(t, shown - 1);
        t.game.Pages.CycleHue = 100;
        t.press({"\r"});
        t.host.StopAt = 1; // no answer: the ring goes on until the program ends
        EXPECT_THROW(runGameOver(t.game), QuitRequested);
        const Screen& s = t.screen();
        // The frames move down 8 pixels, one text row, for each entry: with 4 entries top is 32,
        // the outer frame runs from y 60 to 92 and the prompt is on row 10.
        const int top = 8 * shown;
        EXPECT_EQ(textOnRow(s, 6 + shown).substr(11, 18), "Play again?  <Y/n>");
        // Outer frame from (5, 8R + 28) to (315, 8R + 60), inner from (80, 8R + 36) to (240, 8R +
        // 52).
        for (auto [x, y] : {std::pair{5, top + 28},
                            {315, top + 28},
                            {5, top + 60},
                            {315, top + 60},
                            {80, top + 36},
                            {240, top + 36},
                            {80, top + 52},
                            {240, top + 52},
                            {160, top + 28},
                            {160, top + 52}})
            EXPECT_EQ(pixel(s, x, y), 7) << shown << " " << x << "," << y;
        // The ring's colour depends on how many passes ran before the stop, so one corner is
        // sampled and the other places are compared with it.
        const int ring = pixel(s, 6, top + 29);
        EXPECT_NE(ring, 0);
        EXPECT_NE(ring, 7);
        EXPECT_EQ(pixel(s, 314, top + 59), ring);
        EXPECT_EQ(pixel(s, 160, top + 35), ring);
        EXPECT_EQ(pixel(s, 160, top + 53), ring);
        EXPECT_EQ(pixel(s, 81, top + 37), 0); // inside the inner frame: untouched
        EXPECT_EQ(pixel(s, 4, top + 29), 0);  // outside the outer frame: untouched
        EXPECT_EQ(pixel(s, 6, top + 61), 0);
        // One pass would leave 101; more shows the ring kept changing while no answer came.
        EXPECT_GT(t.game.Pages.CycleHue, 101);
    }
}

TEST(GameOver, TenEntriesPutThePromptOnRowSixteen) {
    TestGame t;
    // With the new one there are 16 entries, but the table stops at 10, which fixes the prompt at
    // row 6 + 10 and the outer frame at 80 + 28 = 108 to 80 + 60 = 140.
    prepareScores(t, 15);
    t.press({"\r"});
    t.host.StopAt = 1;
    EXPECT_THROW(runGameOver(t.game), QuitRequested);
    EXPECT_EQ(t.game.Pages.ScoreRowsShown, 10);
    EXPECT_EQ(textOnRow(t.screen(), 16).substr(11, 18), "Play again?  <Y/n>");
    EXPECT_EQ(pixel(t.screen(), 5, 108), 7);
    EXPECT_EQ(pixel(t.screen(), 5, 140), 7);
    EXPECT_EQ(pixel(t.screen(), 5, 107), 0);
    EXPECT_EQ(pixel(t.screen(), 5, 141), 0);
}
