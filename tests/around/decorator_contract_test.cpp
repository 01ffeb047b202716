// What every decorator of a host keeps: whatever it adds, each call of the game reaches the host
// underneath, and a stop from underneath comes through.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "around/network/rollback_host.hpp"
#include "around/partner/partner_host.hpp"
#include "around/replay/playback_host.hpp"
#include "around/replay/recording_host.hpp"
#include "network/scripted_link.hpp"
#include "platform/input/page_answers.hpp"
#include "platform/screen/screen.hpp"

namespace {

// The host underneath: counts what reaches it, and stops when told to.
struct SpyHost : Host {
    int Frames = 0;
    int PageWaits = 0;
    int KeepAlives = 0;
    bool StopAtNextFrame = false;

    bool frame(const Screen&, std::deque<std::string>&, double) override {
        // Counted before the stop is thrown, so a stopped frame counts too.
        ++Frames;
        if (StopAtNextFrame)
            throw QuitRequested{};
        return true;
    }
    double secondsSinceMidnight(double gameSeconds) override { return gameSeconds; }
    void pageWaits(const PageAnswers&) override { ++PageWaits; }
    void keepAlive(const Screen&, double, const std::string&) override { ++KeepAlives; }
};

// One case of the suite: `Make` wraps `inner` in a decorator. `link` matters only to the network
// cases.
struct DecoratorUnderTest {
    std::string Name;
    std::function<std::unique_ptr<Host>(Host& inner, LinkRecord& link)> Make;
};

// GoogleTest finds this by its name and argument type and prints the case's name in messages,
// instead of the object's bytes.
void PrintTo(const DecoratorUnderTest& decorator, std::ostream* out) {
    *out << decorator.Name;
}

// Far longer than the three frames a test asks for at most.
Replay longRun() {
    Replay run;
    run.Frames = 1000;
    return run;
}

const DecoratorUnderTest Decorators[] = {
    {"Recording", [](Host& inner, LinkRecord&) { return std::make_unique<RecordingHost>(inner); }},
    {"Playback",
     [](Host& inner, LinkRecord&) { return std::make_unique<PlaybackHost>(inner, longRun()); }},
    {"Partner", [](Host& inner, LinkRecord&) { return std::make_unique<PartnerHost>(inner); }},
    // A link already gone: the game goes on alone through the network host.
    {"Rollback",
     [](Host& inner, LinkRecord& link) {
         // Marked closed before the host is made, so it never sees an open link.
         link.Closed = true;
         return std::make_unique<net::RollbackHost>(inner, std::make_unique<ScriptedLink>(link),
                                                    net::Session{}, net::PlayAhead{},
                                                    [](const std::string&) {});
     }},
    {"RollbackInLockstep",
     [](Host& inner, LinkRecord& link) {
         link.Closed = true;
         // Differs from the case above only in its PlayAhead of two zeros.
         return std::make_unique<net::RollbackHost>(inner, std::make_unique<ScriptedLink>(link),
                                                    net::Session{}, net::PlayAhead{0, 0},
                                                    [](const std::string&) {});
     }},
};

// The order of members matters: `Spy` and `Link` are built before `Decorator`, which is made from
// them, and destroyed after it. Each test gets a fresh set, so the counts start at zero.
struct DecoratorContract : ::testing::TestWithParam<DecoratorUnderTest> {
    SpyHost Spy;
    LinkRecord Link;
    std::unique_ptr<Host> Decorator = GetParam().Make(Spy, Link);
    Screen TheScreen;
    std::deque<std::string> Keys;
};

TEST_P(DecoratorContract, EveryFrameReachesTheHostUnderneath) {
    for (int frame = 1; frame <= 3; ++frame)
        Decorator->frame(TheScreen, Keys, frame / 60.0);
    // At least three, not exactly three: a decorator may pass on more frames than it was given,
    // but may not swallow them.
    EXPECT_GE(Spy.Frames, 3);
}

// Unlike frames, these calls must arrive exactly once: neither lost nor repeated.
TEST_P(DecoratorContract, WhatThePageAnswersAndTheWaitsArePassedOn) {
    Decorator->pageWaits(PageAnswers{});
    Decorator->keepAlive(TheScreen, 0, "waiting");
    EXPECT_EQ(Spy.PageWaits, 1);
    EXPECT_EQ(Spy.KeepAlives, 1);
}

// The spy throws from inside the decorator's own frame call; a decorator that caught QuitRequested
// and kept it would leave the game running after a stop.
TEST_P(DecoratorContract, AStopFromUnderneathComesThrough) {
    Spy.StopAtNextFrame = true;
    EXPECT_THROW(Decorator->frame(TheScreen, Keys, 1 / 60.0), QuitRequested);
}

// Runs each test once per decorator, with `Name` as the ending of the test's name. GoogleTest
// wants these endings unique and made of letters, digits and underscores, so a new entry's name
// may hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Decorators, DecoratorContract, ::testing::ValuesIn(Decorators),
                         [](const auto& info) { return info.param.Name; });

} // namespace
