/*
 * Runs the key test and the instructions page on a headless host and reads the outcome off the
 * text screen. Either an Examinee looks at each frame and queues an answer, or keys are queued
 * beforehand and runUntilStopped halts a page that would go on waiting. The questions depend on
 * the game's Generator, so a test that seeds it does so before the run, and the text page mode
 * must be set before runKeyTest starts. What is left in the key queue tells which keys were read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pages/instructions.hpp"
#include "pages/key_test_examinee.hpp"
#include "pages/screen_checks.hpp"
#include "platform/input/keys.hpp"

namespace {

// The key test follows the instructions page, on the text page.
void onTextPage(TestGame& t) {
    setScreenMode(t.screen(), ScreenMode::TextPageMode);
}

} // namespace

TEST(KeyTest, ElevenQuestionsNeverTheSameTwiceInARow) {
    for (const unsigned seed : {1u, 2u, 3u, 12345u}) {
        TestGame t;
        t.game.Generator.seed(seed);
        Examinee examinee;
        // A repeated question would already fail here: look() ignores a prompt equal to the
        // current one, so it would go unanswered until the host stops the run at 120 and take
        // returns false.
        ASSERT_TRUE(examinee.take(t)) << "seed " << seed;
        ASSERT_EQ(examinee.Asked.size(), 11u);
        for (std::size_t i = 1; i < examinee.Asked.size(); ++i)
            EXPECT_NE(examinee.Asked[i], examinee.Asked[i - 1]) << "seed " << seed;
        EXPECT_TRUE(examinee.WrongFor.empty());
        EXPECT_EQ(t.screen().Mode, ScreenMode::GraphicsMode);
        EXPECT_TRUE(t.game.Keys.empty());
    }
}

TEST(KeyTest, ShowsTheTemplateAndAPromptOnRowTen) {
    TestGame t;
    onTextPage(t);
    runUntilStopped(t, 0.2, runKeyTest);
    EXPECT_EQ(trimmedRow(t.screen(), 1), "  red  purple");
    EXPECT_EQ(trimmedRow(t.screen(), 2), "  r/t   u/i   rotate/up");
    EXPECT_EQ(trimmedRow(t.screen(), 3), "  d/f   j/k   walk keys");
    EXPECT_EQ(trimmedRow(t.screen(), 4), "  c/v   n/m   drop/down");
    EXPECT_EQ(RightKey.count(trimmedRow(t.screen(), 10)), 1u);
}

TEST(KeyTest, BothWalkKeysAreRight) {
    // Each walk prompt answered with its first key, then with its second, over several runs.
    std::map<std::string, int> rightWalkAnswers;
    // The map grows by one entry for each different key, so the loop ends early once d, f, j and k
    // have all been accepted.
    for (unsigned seed = 1; seed <= 12 && rightWalkAnswers.size() < 4; ++seed) {
        TestGame t;
        t.game.Generator.seed(seed);
        Examinee examinee;
        // Both colours share this counter: a red walk followed by a purple one gives d and k, so
        // one run need not bring out all four keys.
        int walks = 0;
        examinee.Answer = [&](const std::string& prompt, int) {
            if (prompt == "walk the red piece")
                return std::string(walks++ % 2 ? "f" : "d");
            if (prompt == "walk the purple piece")
                return std::string(walks++ % 2 ? "k" : "j");
            return RightKey.at(prompt);
        };
        ASSERT_TRUE(examinee.take(t)) << "seed " << seed;
        EXPECT_TRUE(examinee.WrongFor.empty()) << "seed " << seed;
        // AnsweredBy runs parallel to Asked: look() adds the last key when the next prompt
        // appears, and take adds the one for the final prompt.
        for (std::size_t i = 0; i < examinee.Asked.size(); ++i)
            if (examinee.Asked[i].starts_with("walk"))
                ++rightWalkAnswers[examinee.AnsweredBy[i]];
    }
    for (const char* key : {"d", "f", "j", "k"})
        EXPECT_GT(rightWalkAnswers[key], 0) << key;
}

TEST(KeyTest, WrongKeysBringTheMessageAndKeysTypedUnderItAreDropped) {
    // A capital R, an arrow key, a space and a walk key of the other colour are all wrong.
    bool rotateRedAsked = false;
    // Only the red rotation prompt tries the capital R, and a run need not ask it, so seeds are
    // tried until it has come up.
    for (unsigned seed = 1; seed <= 12 && !rotateRedAsked; ++seed) {
        TestGame t;
        t.game.Generator.seed(seed);
        Examinee examinee;
        examinee.Answer = [](const std::string& prompt, int attempt) {
            if (attempt > 0)
                return RightKey.at(prompt);
            if (prompt == "rotate the red piece")
                return std::string("R");
            if (prompt.starts_with("walk the red"))
                return std::string("j");
            // The length of the prompt picks the key: "drop the red piece" has 18 characters and
            // gets a space, "walk the purple piece" has 21 and gets the arrow.
            return std::string(prompt.size() % 2 ? keys::Up : " ");
        };
        // The right answer typed while the message waits must not count.
        examinee.TypedWhileWrong = {"r", "u", "i", "t", "d", "j", "c", "n", "v", "m"};
        ASSERT_TRUE(examinee.take(t)) << "seed " << seed;
        EXPECT_EQ(examinee.Asked.size(), 11u);
        EXPECT_EQ(examinee.WrongFor, examinee.Asked) << "every first try was wrong";
        // TypedWhileWrong holds a right key for each of the ten prompts, so whichever question is
        // open, a key that counted would have moved the test on.
        EXPECT_FALSE(examinee.PromptChangedUnderMessage);
        EXPECT_EQ(trimmedRow(t.screen(), 20), "");
        rotateRedAsked =
            std::count(examinee.Asked.begin(), examinee.Asked.end(), "rotate the red piece") > 0;
    }
    EXPECT_TRUE(rotateRedAsked);
}

TEST(KeyTest, TheWrongAnswerLineIsShownAndBlankedAgain) {
    TestGame t;
    onTextPage(t);
    t.press({"?"});
    std::string shown;
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                         double) {
        // The empty string makes this happen only once. The handler's own screen is const, so the
        // x's are printed through t.screen().
        if (shown.empty() && textOnRow(screen, 20).starts_with("Wrong.")) {
            shown = trimmedRow(screen, 20);
            // Something on row 21 that the blanking must partly cover.
            setTextPosition(t.screen(), 21, 1);
            printText(t.screen(), std::string(20, 'x'), false);
            keys.push_back("\r");
        }
    };
    runUntilStopped(t, 1, runKeyTest);
    EXPECT_EQ(shown,
              "Wrong. Study the template above and press Enter when you're ready to try again");
    EXPECT_EQ(trimmedRow(t.screen(), 20), "");
    // Twenty x's were printed from column 1; the blanking takes the first eleven and leaves nine.
    EXPECT_EQ(trimmedRow(t.screen(), 21), "           xxxxxxxxx");
}

TEST(Instructions, TheFullPageWaitsForEnterBeforeTheTest) {
    TestGame t;
    // None of these is Enter, so the page must still be standing when the host stops the run.
    t.press({"x", " ", "1"});
    runUntilStopped(t, 0.3, showInstructions);
    ASSERT_EQ(t.screen().Mode, ScreenMode::TextPageMode);
    const std::pair<int, const char*> rows[] = {
        {1, "OBJECT:   Welcome to the Tamborel. Your task is to create a wall. Each"},
        {4, "          determined by the speed of the game."},
        {5, ""},
        {6, "CONTROLS: Your game pieces are controlled by the keys on your keyboard."},
        {11, "        d or f walk the red piece           k or j walk the purple piece"},
        {12, "               to the right                        to the left"},
        {14, "        v moves the red piece downward      m moves the purple piece downward"},
        {16, "          Press a number key to adjust game speed: 9=slowest, 1=fastest"},
        {21, "                                   red  purple"},
        {24, "                                    cv    nm"},
        {26, "When you understand these rules, we will take a test to make sure they're clear."},
        {27, "Press Enter to proceed to the test."},
        {28, ""},
    };
    for (auto [row, text] : rows)
        EXPECT_EQ(trimmedRow(t.screen(), row), text) << "row " << row;
    EXPECT_TRUE(t.game.Keys.empty());

    TestGame u;
    u.press({"x", "\r"});
    runUntilStopped(u, 0.3, showInstructions);
    EXPECT_EQ(trimmedRow(u.screen(), 1), "  red  purple");
}

TEST(Instructions, ACustomKeyboardGetsTheShortPageThatAnyKeyEnds) {
    TestGame t;
    t.game.CustomKeyboard = 1;
    Screen page;
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                         double now) {
        // pictureOf copies the mode too, so after the first picture this condition is false and
        // the two keys are queued only once.
        if (now > 0.2 && page.Mode != ScreenMode::TextPageMode) {
            page = pictureOf(screen);
            keys.push_back("z");
            keys.push_back("y");
        }
    };
    // Only a limit: showInstructions has to return by itself, otherwise QuitRequested would escape
    // and fail the test.
    t.host.StopAt = 5;
    showInstructions(t.game);
    EXPECT_EQ(t.screen().Mode, ScreenMode::GraphicsMode);
    // z ended the page and y is still queued, so the page reads nothing beyond the key that ends
    // it.
    ASSERT_EQ(t.game.Keys.size(), 1u);
    EXPECT_EQ(trimmedRow(page, 1),
              "OBJECT:   Welcome to the Tamborel. Your task is to create a wall. Each");
    EXPECT_EQ(trimmedRow(page, 5), "");
    EXPECT_EQ(trimmedRow(page, 6),
              "          A custom keyboard has been loaded. No further instruction or");
    EXPECT_EQ(trimmedRow(page, 7), "          tutorial is available. Press Enter to continue.");
    EXPECT_EQ(trimmedRow(page, 8), "");
}
