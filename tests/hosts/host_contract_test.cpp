#include "hosts/host_contract.hpp"
#include "platform/line_input.hpp"

#include <deque>

#include "platform/console.hpp"
#include "platform/screen/screen.hpp"
#include "platform/time/pacing.hpp"

namespace {

// The frames a host is asked for, passed on to it.
struct FrameLog : Host {
    Host& Inner;
    std::vector<double> Times; // game time of every frame
    explicit FrameLog(Host& inner) : Inner(inner) {}
    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override {
        Times.push_back(gameSeconds);
        return Inner.frame(screen, keys, gameSeconds);
    }
    double secondsSinceMidnight(double gameSeconds) override {
        return Inner.secondsSinceMidnight(gameSeconds);
    }
};

TEST_P(HostContract, KeysArriveInTheOrderSentAfterThoseWaiting) {
    Screen screen;
    std::deque<std::string> keys{"x"};
    driver->type({"b", "a", "c", "a"});
    driver->host().frame(screen, keys, pacing::FrameSeconds);
    EXPECT_EQ(keys, (std::deque<std::string>{"x", "b", "a", "c", "a"}));
}

TEST_P(HostContract, AChangedScreenIsShownAndAStillOneIsNotShownAgain) {
    Screen screen;
    std::deque<std::string> keys;
    ASSERT_TRUE(screen.Changed);
    EXPECT_TRUE(driver->host().frame(screen, keys, pacing::FrameSeconds));
    screen.Changed = false;
    EXPECT_FALSE(driver->host().frame(screen, keys, 2 * pacing::FrameSeconds));
    EXPECT_FALSE(driver->host().frame(screen, keys, 3 * pacing::FrameSeconds));
    drawLine(screen, 0, 0, 5, 5, 15);
    EXPECT_TRUE(driver->host().frame(screen, keys, 4 * pacing::FrameSeconds));
}

TEST_P(HostContract, AStopRequestEndsTheRun) {
    Screen screen;
    std::deque<std::string> keys;
    driver->host().frame(screen, keys, pacing::FrameSeconds);
    driver->requestStop();
    EXPECT_THROW(driver->host().frame(screen, keys, 2 * pacing::FrameSeconds), QuitRequested);
}

// A tenth of a second of polls: six frames, each at its sixtieth of a second, the keys typed
// meanwhile polled in order, and the time of day moving on with it.
TEST_P(HostContract, FramesComeAsThePacingSays) {
    FrameLog log(driver->host());
    Console console(log);
    const double dayBefore = secondsSinceMidnight(console);
    driver->type({"p", "q"});
    std::vector<std::string> polled;
    for (int poll = 0; poll <= 900; ++poll)
        if (std::string key = pollKey(console); !key.empty())
            polled.push_back(key);
    ASSERT_EQ(log.Times.size(), 6u);
    for (std::size_t k = 0; k < log.Times.size(); ++k)
        EXPECT_NEAR(log.Times[k], double(k + 1) * pacing::FrameSeconds, pacing::PollKeySeconds);
    EXPECT_EQ(polled, (std::vector<std::string>{"p", "q"}));
    const double dayAfter = secondsSinceMidnight(console);
    EXPECT_GE(dayAfter, 0);
    EXPECT_LT(dayAfter, 86400);
    EXPECT_TRUE(dayAfter >= dayBefore || dayAfter < 1) << "only midnight turns the day back";
}

// What a page answers to reaches the host, whose player gives an answer by its label and writes
// a line by the host's own means.
TEST_P(HostContract, APageIsAnsweredByLabelAndALineIsWritten) {
    Console console(driver->host());
    answerTo(console, answersOf({{"3", "Play"}, {"1", "Instructions"}, {"2", "Keys"}}));
    driver->choose("Keys");
    std::string key;
    for (int poll = 0; poll < 90000 && key.empty(); ++poll)
        key = pollKey(console);
    EXPECT_EQ(key, "2");
    answerTo(console, lineAnswer());
    driver->writeLine("Ab");
    EXPECT_EQ(readLineWithPrompt(console, "Name"), "Ab");
}

} // namespace
