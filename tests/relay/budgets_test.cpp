/*
 * Checks three limits that a relay keeps: bytes of memory, wrong room codes by address, and open
 * descriptors. The memory tests follow one running total through takes, forced takes and returns,
 * first directly and then through a holder that gives its share back when destroyed. The guess
 * test passes its own clock in as seconds, so waits come out exact without sleeping.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "relay/code_guesses.hpp"
#include "relay/descriptor_limit.hpp"
#include "relay/memory_budget.hpp"

using namespace relay;

namespace {

TEST(MemoryBudget, TakesWithinItsLimitAndAnywayPastIt) {
    MemoryBudget budget(1000);
    EXPECT_TRUE(takeWithin(budget, 600));
    EXPECT_TRUE(hasRoomFor(budget, 400));
    EXPECT_FALSE(hasRoomFor(budget, 401));
    EXPECT_FALSE(takeWithin(budget, 401));
    EXPECT_EQ(budget.Used.load(), 600u);
    EXPECT_TRUE(takeWithin(budget, 400));
    takeAnyway(budget, 50);
    // 600 + 400 + 50 makes 1050 of 1000, and past the limit even zero bytes find no room.
    EXPECT_FALSE(hasRoomFor(budget, 0));
    EXPECT_FALSE(takeWithin(budget, 1));
    giveBack(budget, 1050);
    EXPECT_EQ(budget.Used.load(), 0u);
    EXPECT_FALSE(takeWithin(budget, 1001));
}

TEST(MemoryBudget, AConnectionGivesBackAllItHeldWhenItGoes) {
    MemoryBudget budget(1000);
    {
        MemoryHeld held(budget);
        EXPECT_TRUE(held.takeWithin(300));
        EXPECT_FALSE(held.takeWithin(800));
        held.takeAnyway(800);
        std::size_t reading = 0;
        held.resize(reading, 100);
        held.resize(reading, 40);
        EXPECT_EQ(reading, 40u);
        // The refused 800 added nothing, so this is 300 + 800 forced + 40 left by the resizes.
        EXPECT_EQ(held.bytes(), 1140u);
        held.giveBack(5000); // no more than it holds
        EXPECT_EQ(held.bytes(), 0u);
        // Left held on purpose, so that only the destructor can bring the budget back to 0.
        EXPECT_TRUE(held.takeWithin(700));
        EXPECT_EQ(budget.Used.load(), 700u);
    }
    EXPECT_EQ(budget.Used.load(), 0u);
}

TEST(CodeGuesses, AFewAtOnceThenAFewASecondAndRightCodesNeverWait) {
    CodeGuesses guesses;
    guesses.PerSecond = 2;
    guesses.Burst = 5;
    EXPECT_EQ(secondsBeforeGuess(guesses, "10.0.0.1", 100), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(secondsBeforeGuess(guesses, "10.0.0.1", 100), 0) << i;
        noteWrongCode(guesses, "10.0.0.1", 100);
    }
    // Five wrong codes use up the burst, and at 2 a second the next guess comes back after half a
    // second.
    EXPECT_DOUBLE_EQ(secondsBeforeGuess(guesses, "10.0.0.1", 100), 0.5);
    EXPECT_DOUBLE_EQ(secondsBeforeGuess(guesses, "10.0.0.1", 100.25), 0.25);
    EXPECT_EQ(secondsBeforeGuess(guesses, "10.0.0.1", 100.5), 0);
    EXPECT_EQ(secondsBeforeGuess(guesses, "10.0.0.2", 100), 0);
    // Joins that waited together and all guessed wrong leave a debt that later ones wait out.
    for (int i = 0; i < 4; ++i)
        noteWrongCode(guesses, "10.0.0.1", 100.5);
    // The half second earned one guess; four wrong codes leave three owed, so four must be earned
    // at 2 a second.
    EXPECT_DOUBLE_EQ(secondsBeforeGuess(guesses, "10.0.0.1", 100.5), 2);
    forgetSettled(guesses, 101);
    EXPECT_EQ(guesses.ByAddress.size(), 1u);
    forgetSettled(guesses, 110);
    EXPECT_TRUE(guesses.ByAddress.empty());
}

TEST(DescriptorLimit, TheCapLeavesTheRelaysOwnAndAFewSpare) {
    struct Case {
        std::size_t Wanted, Limit, Open, Cap;
    };
    // Where the limit binds, 16 descriptors stay spare beyond the open ones: 1024 - 5 - 16 = 1003.
    // With 20 - 8 - 16 below zero the cap is still 1.
    const Case cases[] = {
        {20000, 1048576, 5, 20000}, {20000, 1024, 5, 1003}, {20000, 256, 8, 232},
        {20000, 20, 8, 1},          {100, 20000, 5, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(connectionCap(c.Wanted, {c.Limit, c.Open}), c.Cap) << c.Limit;
}

TEST(DescriptorLimit, TheSoftLimitIsRaisedToTheHardOne) {
    const Descriptors descriptors = raiseDescriptorLimit();
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_EQ(descriptors.Limit, limit.rlim_cur);
    if (limit.rlim_max != RLIM_INFINITY) {
        EXPECT_EQ(limit.rlim_cur, limit.rlim_max);
    }
    // Standard input, output and error are normally open already.
    EXPECT_GE(descriptors.Open, 3u);
}

} // namespace
