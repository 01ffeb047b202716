/*
 * Answers all the prompts of the keyboard change page, some with bindings of several characters,
 * and checks that they are stored, echoed and listed in the summary as typed. A frame callback
 * plays the user, moving on whenever the key queue has run empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/change_keyboard.hpp"
#include "pages/custom_input_area.hpp"
#include "pages/screen_checks.hpp"

TEST(EdgeCasesBindings, ALongerBindingIsEchoedAndShownOnTheSummaryAsTyped) {
    TestGame t;
    const std::vector<std::string> answers = {"xy", "q",  "t", "v", "abc", "f", "c",
                                              "r",  "up", "m", "j", "k",   "n", "u\"2"};
    std::vector<std::string> echoes; // row 11 of every answer, while it waits for a key
    std::size_t answered = 0;
    t.pressText(answers[0] + "\r");
    Screen summary;
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                         double) {
        // Waiting keys mean the current answer is not finished. Acting now could record an echo
        // twice or mix two answers.
        if (!keys.empty())
            return;
        if (answered < answers.size()) {
            if (trimmedRow(screen, 12) != "Press ENTER to continue.")
                return;
            echoes.push_back(trimmedRow(screen, 11));
            // The blank leaves the echo page. The next answer is queued behind it, one key per
            // character with Enter at the end.
            keys.push_back(" ");
            if (++answered < answers.size())
                for (const char c : answers[answered] + "\r")
                    keys.emplace_back(1, c);
        } else if (trimmedRow(screen, 14).starts_with("purple rotate")) {
            // Copied here because the key pushed next lets the page go on and the screen may
            // change.
            summary = pictureOf(screen);
            keys.push_back(" ");
        }
    };
    t.host.StopAt = 60;
    changeKeyboard(t.game);

    EXPECT_EQ(t.game.Bindings.bossKey, "xy");
    EXPECT_EQ(t.game.Bindings.redWalkKey, "abc");
    EXPECT_EQ(t.game.Bindings.purpleUpKey, "up");
    EXPECT_EQ(t.game.Bindings.purpleRotateKey, "u\"2");
    ASSERT_EQ(echoes.size(), 14u);
    EXPECT_EQ(echoes[0], "boss key = xy");
    EXPECT_EQ(echoes[4], "walk red = abc");
    EXPECT_EQ(echoes[8], "purple up = up");
    EXPECT_EQ(echoes[13], "rotate purple = u\"2");
    EXPECT_EQ(trimmedRow(summary, 1), "boss key = xy");
    EXPECT_EQ(trimmedRow(summary, 5), "red walk =abc");
    EXPECT_EQ(trimmedRow(summary, 9), "purple up =up");
    EXPECT_EQ(trimmedRow(summary, 14), "purple rotate = u\"2");
}
