/*
 * Checks key polling, line entry, the clock and random numbers against a headless game. Game time
 * there moves on as keys are polled, so counting polls measures time, and a read that waits still
 * gets to its stop. The line-entry tests queue their keys first, then call the reader and look at
 * the returned text and at what is left on the screen.
 */
#include <gtest/gtest.h>

#include "platform/input/keys.hpp"
#include "platform/line_input.hpp"
#include "support/test_support.hpp"

TEST(Keyboard, PollNeverWaitsAndKeepsOrder) {
    TestGame t;
    EXPECT_EQ(pollKey(t.game), "");
    t.press({"\r", std::string(keys::Up), "a"});
    EXPECT_EQ(pollKey(t.game), "\r");
    // One poll takes a whole key, so the arrow's two bytes come together.
    EXPECT_EQ(pollKey(t.game).size(), 2u);
    EXPECT_EQ(pollKey(t.game), "a");
    EXPECT_EQ(pollKey(t.game), "");
}

TEST(Keyboard, ScriptedKeysArriveWithGameTime) {
    TestGame t;
    t.host.send(0.5, "x");
    std::string key;
    int polls = 0;
    while ((key = pollKey(t.game)).empty())
        ++polls;
    EXPECT_EQ(key, "x");
    // At 9000 polls a second, 0.5 s makes 4500; a 1/60 s frame is 150 polls, within the margin.
    EXPECT_NEAR(polls, 4500, 160); // 0.5 s of polls, to the frame
}

TEST(LineInput, GivesTheFirstItemAndEchoes) {
    const std::pair<const char*, const char*> cases[] = {
        {"m\r", "m"},      {"  Ann  \r", "Ann"},     {"\r", ""},
        {"ab\bc\r", "ac"}, {"\" a,b \"\r", " a,b "}, {"\b\bz\r", "z"}};
    for (auto [typed, expected] : cases) {
        TestGame t;
        t.pressText(typed);
        EXPECT_EQ(readLineWithPrompt(t.game, "Enter your name:"), expected) << typed;
        EXPECT_EQ(t.screen().TextRow, 2);
        EXPECT_EQ(t.screen().TextColumn, 1);
    }
    TestGame t;
    t.pressText("Bob\r");
    readLineWithPrompt(t.game, "Name:");
    EXPECT_EQ(textOnRow(t.screen(), 1).substr(0, 12), "Name:? Bob  ");
}

TEST(LineInput, TheCursorShowsWhereTheNextCharacterGoes) {
    TestGame t;
    setTextPosition(t.screen(), 5, 1);
    t.pressText("abcd"); // after the prompt and "? " in columns 1 to 36 the line fills row 5
    bool cursorOnNextRow = false;
    t.host.OnFrame = [&](HeadlessHost&, const Screen& s, std::deque<std::string>&, double) {
        cursorOnNextRow = cursorOnNextRow || textOnRow(s, 6)[0] == '_';
    };
    t.host.StopAt = 2;
    // No Enter was typed, so the read can end only by the host's stop at 2 s.
    EXPECT_THROW(readLineWithPrompt(t.game, std::string(34, 'p')), QuitRequested);
    EXPECT_EQ(textOnRow(t.screen(), 5).substr(36), "abcd");
    EXPECT_TRUE(cursorOnNextRow);
}

TEST(LineInput, ASecondItemMustBeRedone) {
    TestGame t;
    t.pressText("a,b\rc\r");
    // The comma makes two items, so the first line is refused and only the second is returned.
    EXPECT_EQ(readLineWithPrompt(t.game, "Key:"), "c");
    EXPECT_EQ(textOnRow(t.screen(), 1).substr(0, 10), "Key:? a,b ");
    EXPECT_EQ(textOnRow(t.screen(), 2).substr(0, 16), "Redo from start ");
    EXPECT_EQ(textOnRow(t.screen(), 3).substr(0, 8), "Key:? c ");
}

TEST(Clock, TimeOfDayAndRandomNumbers) {
    TestGame t;
    t.host.StartOfDay = 23 * 3600 + 59 * 60 + 58;
    EXPECT_EQ(clockTime(t.game), "23:59:58");
    // 27000 polls are 3 s, which takes the clock from 23:59:58 past midnight.
    for (int i = 0; i < 9000 * 3; ++i)
        pollKey(t.game);
    EXPECT_EQ(clockTime(t.game), "00:00:01");

    seedRandom(t.game, 1234.5);
    const float first = randomUnit(t.game);
    seedRandom(t.game, 1234.5);
    EXPECT_EQ(randomUnit(t.game), first);
    for (int i = 0; i < 200000; ++i) {
        const float r = randomUnit(t.game);
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ASSERT_LT(int(r * 10), 10);
    }
}
