#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "around/network/rollback_host.hpp"
#include "network/scripted_link.hpp"
#include "platform/screen/screen.hpp"

using namespace net;

namespace {

// A host that types the keys given for each of its frames; it is closed at the keep-alive
// numbered CloseAt.
struct TypingHost : Host {
    std::map<long, std::vector<std::string>> Typed;
    long Frames = 0;
    long KeptAlive = 0;
    long CloseAt = -1;
    void keepAlive(const Screen&, double, const std::string&) override {
        if (KeptAlive++ == CloseAt)
            throw QuitRequested{};
    }
    bool frame(const Screen&, std::deque<std::string>& keys, double) override {
        for (const std::string& key : Typed[Frames])
            keys.push_back(key);
        ++Frames;
        return true;
    }
    double secondsSinceMidnight(double) override { return 0; }
};

// A game of one frame an iteration whose whole state is what it was handed, frame by frame.
struct Handed : Rewindable {
    struct State : PlaySnapshot {
        std::vector<std::deque<std::string>> Frames;
    };
    std::vector<std::deque<std::string>> Frames;
    void save(std::unique_ptr<PlaySnapshot>& into) override {
        if (!into)
            into = std::make_unique<State>();
        static_cast<State&>(*into).Frames = Frames;
    }
    void restore(const PlaySnapshot& from) override {
        Frames = static_cast<const State&>(from).Frames;
    }
};

struct OneSide {
    explicit OneSide(bool isHost, long pageDelay = 2, PlayAhead ahead = {}) {
        Session session;
        session.IsHost = isHost;
        session.DelayFrames = pageDelay;
        Net = std::make_unique<RollbackHost>(
            Inner, std::make_unique<ScriptedLink>(Record), session, ahead,
            [this](const std::string& t) { Notices.push_back(t); });
        Net->OnSure = [this](long frame, std::uint64_t) { Sure.push_back(frame); };
    }
    LinkRecord Record;
    TypingHost Inner;
    std::unique_ptr<RollbackHost> Net;
    std::vector<std::string> Notices;
    std::vector<long> Sure;
    Screen TheScreen;
    Handed Game;
    long Rewinds = 0;

    // One iteration of a play loop: a rest point, then a frame.
    void play() {
        try {
            Net->playRests(Game);
            page();
        } catch (const RewindRequested& back) {
            Game.restore(*back.To);
            ++Rewinds;
        }
    }
    // A frame on a page.
    void page() {
        std::deque<std::string> keys;
        Net->frame(TheScreen, keys, static_cast<double>(Net->Schedule.Frame) / 60);
        Game.Frames.push_back(keys);
    }
    void playUntilFrame(long frame) {
        while (Net->Schedule.Frame < frame)
            play();
    }
    void leave() {
        try {
            Net->playLeaves();
        } catch (const RewindRequested& back) {
            Game.restore(*back.To);
            ++Rewinds;
        }
    }
    void hear(long entry, std::vector<std::string> keys = {}) {
        Record.Incoming.push_back(frameMessage(static_cast<std::uint32_t>(entry), keys));
    }
    std::vector<Message> sentFrames() const {
        std::vector<Message> frames;
        for (const Message& m : Record.Sent)
            if (m.Kind == MessageKind::Frame)
                frames.push_back(m);
        return frames;
    }
};

using Frames = std::vector<std::deque<std::string>>;

Frames framesWith(std::size_t count, std::map<std::size_t, std::deque<std::string>> keys) {
    Frames frames(count);
    for (auto& [at, handed] : keys)
        frames[at] = handed;
    return frames;
}

} // namespace

TEST(Rollback, OnThePagesKeysEnterAfterTheSessionsDelayAndEveryFrameWaitsForTheOthers) {
    for (const bool isHost : {true, false}) {
        OneSide side(isHost, 2);
        side.Inner.Typed[0] = {"a"};
        side.Inner.Typed[1] = {"b", "c"};
        side.hear(2, {"X"});
        side.hear(3);
        side.hear(4);
        for (int f = 0; f < 5; ++f)
            side.page();
        const std::deque<std::string> atTwo =
            isHost ? std::deque<std::string>{"a", "X"} : std::deque<std::string>{"X", "a"};
        EXPECT_EQ(side.Game.Frames, framesWith(5, {{2, atTwo}, {3, {"b", "c"}}}));
        // Each frame stamps its keys two frames on.
        const std::vector<Message> sent = side.sentFrames();
        ASSERT_EQ(sent.size(), 5u);
        for (std::uint32_t f = 0; f < 5; ++f)
            EXPECT_EQ(sent[f].Number, f + 2);
        EXPECT_EQ(sent[0].Keys, std::vector<std::string>{"a"});
        // Frame 5 needs the other's entry 5: the scripted link has none, so it gives up.
        side.Net->GiveUpSeconds = 0.2;
        side.page();
        EXPECT_FALSE(side.Net->Connected);
        EXPECT_EQ(side.Sure, (std::vector<long>{0, 1, 2, 3, 4, 5}));
    }
}

TEST(Rollback, InPlayOwnKeysEnterAfterTheInputDelayAndTheOthersAreGuessedAsNothing) {
    for (const long inputDelay : {0L, 1L, 2L}) {
        OneSide side(true, 1, {15, inputDelay});
        side.Inner.Typed[3] = {"a"};
        side.hear(1);
        side.page(); // frame 0, a page; play begins at frame 1
        side.playUntilFrame(8);
        EXPECT_EQ(side.Game.Frames,
                  framesWith(8, {{static_cast<std::size_t>(3 + inputDelay), {"a"}}}));
        EXPECT_EQ(side.Rewinds, 0);
        EXPECT_EQ(side.Record.NothingAnswers, 8); // one look at each frame
        EXPECT_EQ(side.Sure, (std::vector<long>{0, 1, 2}));
    }
}

TEST(Rollback, TheOthersKeysForAFramePlayedTakePlayBackAndItIsPlayedAgainToThePresent) {
    OneSide side(false, 1, {15, 0});
    side.Inner.Typed[4] = {"own"};
    side.hear(1);
    side.page();
    side.playUntilFrame(7);
    EXPECT_EQ(side.Inner.Frames, 7);
    // The other's keys for frames 1 to 3: nothing, then "x" at 3; then more later.
    side.hear(2);
    side.hear(3, {"x"});
    side.play(); // looks, goes back to frame 3
    EXPECT_EQ(side.Rewinds, 1);
    EXPECT_EQ(side.Net->Schedule.Frame, 3);
    side.playUntilFrame(8);
    // Played again without the host underneath, which only saw live frames.
    EXPECT_EQ(side.Inner.Frames, 8);
    EXPECT_EQ(side.Game.Frames, framesWith(8, {{3, {"x"}}, {4, {"own"}}}));
    EXPECT_EQ(side.Net->Figures.Rollbacks, 1);
    EXPECT_EQ(side.Net->Figures.FramesReplayed, 4);
    // Frames up to 4 are sure now, each told once, in order.
    EXPECT_EQ(side.Sure, (std::vector<long>{0, 1, 2, 3, 4}));
    // The other's keys that agree with the guess take nothing back.
    side.hear(6);
    side.playUntilFrame(10);
    EXPECT_EQ(side.Rewinds, 1);
}

TEST(Rollback, PlayRunsAtMostTheWindowAheadOfTheOtherSideThenWaits) {
    OneSide side(true, 1, {4, 0});
    side.hear(1);
    side.page();
    side.Net->GiveUpSeconds = 1;
    side.playUntilFrame(6); // frames 2 to 5 guessed, 4 past what was heard
    EXPECT_TRUE(side.Net->Connected);
    EXPECT_EQ(side.Net->Figures.WaitedFrames, 0);
    side.play(); // frame 6 would be 5 past: it waits, and here gives up
    EXPECT_EQ(side.Net->Figures.WaitedFrames, 1);
    EXPECT_FALSE(side.Net->Connected);
    EXPECT_TRUE(std::any_of(side.Notices.begin(), side.Notices.end(), [](auto& n) {
        return n.find("has not answered") != std::string::npos;
    }));
}

TEST(Rollback, NoRollbackFramesPlaysInLockstepWithTheSessionsDelay) {
    OneSide side(true, 3, {0, 0});
    side.Inner.Typed[1] = {"a"};
    for (long entry = 3; entry < 8; ++entry)
        side.hear(entry);
    side.page();
    side.page();
    side.playUntilFrame(7);
    EXPECT_EQ(side.Game.Frames, framesWith(7, {{4, {"a"}}}));
    EXPECT_FALSE(side.Net->Schedule.InPlay);
    EXPECT_TRUE(side.Net->Saved.empty());
}

TEST(Rollback, LeavingPlayWaitsUntilEveryFramePlayedIsHeardAndFollowsTheOthersKeys) {
    struct Case {
        const char* What;
        std::vector<std::string> OthersAtThree;
        long Rewinds;
    };
    for (const Case& c : {Case{"guessed right", {}, 0}, Case{"guessed wrong", {"q"}, 1}}) {
        OneSide side(true, 1, {15, 0});
        side.hear(1);
        side.page();
        side.playUntilFrame(6);
        side.hear(3, c.OthersAtThree);
        side.hear(5);
        side.leave(); // the game would leave at frame 6
        EXPECT_EQ(side.Rewinds, c.Rewinds) << c.What;
        if (c.Rewinds == 0) {
            EXPECT_FALSE(side.Net->Schedule.InPlay) << c.What;
            EXPECT_EQ(side.Sure.back(), 5) << c.What;
        } else {
            EXPECT_TRUE(side.Net->Schedule.InPlay) << c.What;
            EXPECT_EQ(side.Net->Schedule.Frame, 3) << c.What;
        }
    }
}

TEST(Rollback, OnAPageAfterPlayWasLeftWhilePlayingAgainTheFramesAlreadyLiveWaitForTheOthers) {
    OneSide side(true, 2, {15, 0});
    side.hear(2);
    side.page();
    side.page();
    side.playUntilFrame(8); // frames 2 to 7 in play, live
    side.hear(4, {"q"});
    side.play(); // back to 4
    ASSERT_EQ(side.Net->Schedule.Frame, 4);
    side.play(); // frame 4 again, with the quit key: the game leaves play at 5
    side.leave();
    EXPECT_FALSE(side.Net->Schedule.InPlay);
    // Frames 5 to 7 were live already: on the page each waits for the other's keys.
    side.hear(5);
    side.hear(6, {"y"});
    side.hear(7);
    for (int f = 5; f < 8; ++f)
        side.page();
    EXPECT_EQ(side.Inner.Frames, 8);
    EXPECT_EQ(side.Game.Frames, framesWith(8, {{4, {"q"}}, {6, {"y"}}}));
    EXPECT_TRUE(side.Net->Connected);
    // The first frame live again stamps its keys two frames on.
    side.hear(8);
    side.page();
    EXPECT_EQ(side.sentFrames().back().Number, 10u);
}

TEST(Rollback, TheKeysStillWaitingArePlayedAtOnceWhenTheOtherLeaves) {
    OneSide side(true, 3, {15, 0});
    side.Inner.Typed[0] = {"a"};
    side.Inner.Typed[1] = {"b"};
    side.hear(3, {"X"});
    side.hear(4);
    side.page();
    side.page();
    side.Record.CloseWhenEmpty = true;
    side.page();
    EXPECT_FALSE(side.Net->Connected);
    EXPECT_EQ(side.Game.Frames[2], (std::deque<std::string>{"a", "X", "b"}));
}

TEST(Rollback, ScreensAreComparedEveryFrameSixtyOnceSure) {
    OneSide side(true, 1, {60, 0});
    side.Net->OnSure = nullptr;
    side.hear(1);
    side.page();
    side.playUntilFrame(62);
    EXPECT_TRUE(std::none_of(side.Record.Sent.begin(), side.Record.Sent.end(), [](auto& m) {
        return m.Kind == MessageKind::Check && m.Number == 60;
    }));
    for (long entry = 2; entry <= 60; ++entry)
        side.hear(entry);
    side.play();
    const auto check = std::find_if(side.Record.Sent.begin(), side.Record.Sent.end(), [](auto& m) {
        return m.Kind == MessageKind::Check && m.Number == 60;
    });
    ASSERT_NE(check, side.Record.Sent.end());
}

TEST(Rollback, TheWindowClosedWhileWaitingEndsTheGameWithAGoodbye) {
    for (const bool leaving : {false, true}) {
        OneSide side(true, 1, {15, 0});
        side.hear(1);
        side.page();
        side.Inner.CloseAt = 3;
        if (leaving) {
            side.playUntilFrame(5);
            EXPECT_THROW(side.Net->playLeaves(), QuitRequested); // waits for frames 1 to 4
        } else {
            side.page();
            EXPECT_THROW(side.page(), QuitRequested); // a page's frame 2 waits for entry 2
        }
        ASSERT_FALSE(side.Record.Sent.empty());
        EXPECT_EQ(side.Record.Sent.back().Kind, MessageKind::Bye) << leaving;
        EXPECT_EQ(side.Record.Sent.back().Text, "left") << leaving;
    }
}
