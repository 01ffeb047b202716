/*
 * Covers the key test over repeated runs: which question comes first, and whether a second test
 * starts afresh. Two tests search over generator seeds until the wanted outcome turns up, with a
 * fixed limit so that a failure still ends. The other one goes through the main menu, with a frame
 * callback that picks the choices and hands the questions to an Examinee.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "flow/main_menu.hpp"
#include "pages/key_test_examinee.hpp"
#include "pages/screen_checks.hpp"
#include "pages/title.hpp"

TEST(EdgeCasesKeyTest, TheFirstQuestionMayBeAnyOfTheTen) {
    std::set<std::string> first;
    // Stops as soon as ten different prompts have been seen; 300 seeds is the upper limit.
    for (unsigned seed = 1; seed <= 300 && first.size() < 10; ++seed) {
        TestGame t;
        t.game.Generator.seed(seed);
        setScreenMode(t.screen(), ScreenMode::TextPageMode);
        runUntilStopped(t, 0.05, runKeyTest);
        first.insert(trimmedRow(t.screen(), 10));
    }
    EXPECT_EQ(first.size(), 10u);
    for (const std::string& prompt : first)
        EXPECT_EQ(RightKey.count(prompt), 1u) << prompt;
}

TEST(EdgeCasesKeyTest, ChoosingOneAgainShowsThePageAndRunsTheTestAsTheFirstTime) {
    TestGame t;
    std::vector<std::vector<std::string>> pages; // the instructions page of each visit
    Examinee examinees[2];                       // a fresh one for each visit
    bool choiceTyped = false; // a menu choice typed since the menu was last drawn
    bool pageTaken = false;   // the page of this visit recorded and left with Enter
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                         double) {
        // Graphics mode stands for the menu here, and text mode for the instructions and the test.
        if (screen.Mode == ScreenMode::GraphicsMode) {
            pageTaken = false;
            // The menu stays up for several frames, so the choice is typed once and not again
            // until a text page has been seen.
            if (!choiceTyped && textOnRow(screen, 9).substr(9, 23) == "  3 to play            ") {
                keys.push_back(pages.size() < 2 ? "1" : "3");
                choiceTyped = true;
            }
            return;
        }
        choiceTyped = false;
        if (!pageTaken && trimmedRow(screen, 27) == "Press Enter to proceed to the test.") {
            std::vector<std::string> rows;
            for (int row = 1; row <= 30; ++row)
                rows.push_back(textOnRow(screen, row));
            pages.push_back(rows);
            keys.push_back("\r");
            pageTaken = true;
        } else if (pageTaken && pages.size() <= 2) {
            // The page is recorded before the questions start, so during the first visit
            // pages.size() is 1 and examinee 0 answers.
            examinees[pages.size() - 1].look(keys, screen);
        }
    };
    t.host.StopAt = 120;
    runMainMenu(t.game);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1], pages[0]);
    for (const Examinee& examinee : examinees) {
        ASSERT_EQ(examinee.Asked.size(), 11u);
        for (std::size_t i = 1; i < examinee.Asked.size(); ++i)
            EXPECT_NE(examinee.Asked[i], examinee.Asked[i - 1]);
        EXPECT_TRUE(examinee.WrongFor.empty());
    }
    EXPECT_EQ(t.screen().Mode, ScreenMode::GraphicsMode);
}

TEST(EdgeCasesKeyTest, ASecondTestKeepsNothingOfTheFirst) {
    // Its first question may be the last question of the test before.
    bool repeated = false;
    for (unsigned seed = 1; seed <= 60 && !repeated; ++seed) {
        TestGame t;
        t.game.Generator.seed(seed);
        Examinee first, second;
        ASSERT_TRUE(first.take(t));
        // Both tests run on the same game, so anything kept from the first would reach the second.
        ASSERT_TRUE(second.take(t));
        ASSERT_EQ(second.Asked.size(), 11u);
        // Within one test neighbouring questions differ, so a repeat across the boundary shows
        // that the last question was not carried over.
        repeated = second.Asked.front() == first.Asked.back();
    }
    EXPECT_TRUE(repeated);
}
