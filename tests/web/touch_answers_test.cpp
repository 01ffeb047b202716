/*
 * Checks three translations between the game and the touch page: a page's answers into text, the
 * key bindings into one line per button, and a list of hex codes back into keys. The expected
 * texts are written out to the last tab and line end, so a change of format on one side shows
 * here.
 */
#include "hosts/web/touch_answers.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/keys.hpp"

namespace {

// The first line names the kind of page; each later line holds an answer's keys in hex, a tab and
// its label. A space parts two keys, so 0d 0d is Enter twice, while 0048 is one key of two bytes.
TEST(TouchAnswers, SayWhatThePageWaitsFor) {
    const struct {
        PageAnswers Answers;
        std::string Text;
    } Cases[] = {
        {{}, "played\n"},
        {lineAnswer(), "line\n"},
        {lineAnswer("b", "b"), "line\n62 0d\tkeep\n0d\tnone\n"},
        {lineAnswer("Red"), "line\n52 65 64 0d\tkeep\n0d\tnone\n"},
        {lineAnswer("", "b"), "line\n"}, // a phone types for red's place
        {answersOf({{std::string(keys::Enter), "Begin"}}), "answers\n0d\tBegin\n"},
        {answersOf({{"3", "Play"}, {"1", "Instructions"}}),
         "answers\n33\tPlay\n31\tInstructions\n"},
        {answersOf({{std::string(keys::Up), "Up"}}), "answers\n0048\tUp\n"},
        {whileDrawing(answersOf({{std::string(keys::Enter), "Begin"}})), "answers\n0d 0d\tBegin\n"},
        {playKeysAsked(), "played\n"},
    };
    for (const auto& c : Cases)
        EXPECT_EQ(touchAnswersText(c.Answers), c.Text);
}

TEST(TouchAnswers, ButtonsTypeTheBindingsAsTheyAreNow) {
    std::string up = "t", walk = "ab", walkAlt = "d", drop = std::string(keys::Down), quit = "q";
    BindingTexts bindings;
    bindings.RedUp = &up;
    bindings.RedWalk = &walk; // no key gives it: the alternate is typed
    bindings.RedWalkAlt = &walkAlt;
    bindings.PurpleDrop = &drop;
    const std::string text = touchBindingsText(bindings, &quit);
    EXPECT_NE(text.find("redUp\t74\t1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("redWalk\t64\t1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("purpleDrop\t0050\t0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("redRotate\t\t0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("quit\t71\t0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("boss\t\t0\n"), std::string::npos) << text;
    // Only the string changes and bindings stays as it was: it holds a pointer, so the next text
    // must already give 76, the code of v.
    up = "v";
    EXPECT_NE(touchBindingsText(bindings, &quit).find("redUp\t76\t1\n"), std::string::npos);
}

// Each item between spaces is judged by itself, so the last 61 still arrives after three bad ones.
TEST(TouchAnswers, TappedKeysAreKeyValuesOnly) {
    const struct {
        const char* List;
        std::vector<std::string> Keys;
    } Cases[] = {
        {"", {}},
        {"0d", {"\r"}},
        {"61 08 0d", {"a", "\b", "\r"}},
        {"0048", {std::string(keys::Up)}},
        {"6 zz 6162 61", {"a"}}, // odd, not hex, two characters: dropped
    };
    for (const auto& c : Cases)
        EXPECT_EQ(touchKeysFrom(c.List), c.Keys) << c.List;
}

} // namespace
