/*
 * Plays one side of a shared game through RollbackHost with no frames ahead, while a scripted link
 * stands for the other side. A test queues the other side's messages in the link's record, plays
 * frames one by one, and then looks at the keys the game was handed, the messages sent and the
 * notices said. A frame that needs keys not yet queued waits inside the call that plays it, so a
 * test must queue them beforehand, or from a callback that runs during the wait. The tests cover
 * the order of keys, the shared clock, stalls, faults and quitting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "around/network/rollback_host.hpp"
#include "around/network/screen_hash.hpp"
#include "network/scripted_link.hpp"
#include "platform/screen/screen.hpp"

using namespace net;

namespace {

// The network host in lockstep throughout (no playing ahead): every frame waits for the other's.

// A host that takes the keys given for each frame and keeps the notices it was kept alive with;
// it is closed at the keep-alive numbered CloseAt.
struct KeysByFrame : Host {
    // Keys by the frame in which they are typed here, not the later one in which the game gets
    // them.
    std::map<long, std::vector<std::string>> Typed;
    long Frame = 0;
    std::vector<std::string> KeptAliveWith;
    // The default of -1 never equals a count of notices, so the host stays open.
    long CloseAt = -1;
    void keepAlive(const Screen&, double, const std::string& notice) override {
        // The number of notices kept so far is the number of this call, counted from 0. The throw
        // comes before the notice is stored, so with CloseAt 0 the very first keep-alive closes
        // and nothing is kept.
        if (static_cast<long>(KeptAliveWith.size()) == CloseAt)
            throw QuitRequested{};
        KeptAliveWith.push_back(notice);
    }
    bool frame(const Screen&, std::deque<std::string>& keys, double) override {
        // A frame without an entry gets an empty list from the map's operator[], so it types
        // nothing.
        for (const std::string& key : Typed[Frame])
            keys.push_back(key);
        ++Frame;
        return true;
    }
    double secondsSinceMidnight(double) override { return 0; }
};

// Net works on the Record and Inner of this object, which is why tests can still change them after
// construction. They are declared before Net so that they outlive it, and the object must stay
// where it was built.
struct OneSide {
    explicit OneSide(bool isHost, long delay = 2) {
        Session session;
        session.IsHost = isHost;
        session.DelayFrames = delay;
        // Ten seconds before midnight, so that the clock test passes it after a few seconds.
        session.StartOfDay = 86390;
        Net = std::make_unique<RollbackHost>(
            Inner, std::make_unique<ScriptedLink>(Record), session, PlayAhead{0, 0},
            [this](const std::string& t) { Notices.push_back(t); });
    }
    LinkRecord Record;
    KeysByFrame Inner;
    std::unique_ptr<RollbackHost> Net;
    std::vector<std::string> Notices;
    Screen TheScreen;
    // Plays one frame; the keys the game was handed.
    std::deque<std::string> play() {
        std::deque<std::string> keys;
        // The time is worked out from the schedule's own frame number at 60 frames a second, so
        // the two cannot drift apart.
        Net->frame(TheScreen, keys, static_cast<double>(Net->Schedule.Frame) / 60);
        return keys;
    }
    // The other side's keys taken at its frame `taken`.
    void hear(long taken, std::vector<std::string> keys = {}) {
        // The message carries the frame at which the keys enter the queues, not the one at which
        // they were taken; hence the delay is added.
        Record.Incoming.push_back(frameMessage(
            static_cast<std::uint32_t>(taken + Net->Schedule.PageDelay), std::move(keys)));
    }
    bool told(const std::string& part) const {
        for (const std::string& notice : Notices)
            if (notice.find(part) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace

// With a delay of 2, "a" and "X", both taken at frame 0, reach the game at frame 2. Both sides
// must queue the host's keys first, or the two games would see different orders: this side's "a"
// leads when it is the host and follows when it is the guest. The other side's four frames are
// queued beforehand, so nothing waits.
TEST(Lockstep, KeysOfFrameFEnterBothQueuesAtFPlusDelayHostsFirst) {
    for (const bool isHost : {true, false}) {
        OneSide side(isHost, 2);
        side.Inner.Typed[0] = {"a"};
        side.Inner.Typed[1] = {"b", "c"};
        for (long f = 0; f < 4; ++f)
            side.hear(f, f == 0 ? std::vector<std::string>{"X"} : std::vector<std::string>{});
        std::vector<std::deque<std::string>> handed;
        for (int f = 0; f < 4; ++f)
            handed.push_back(side.play());
        const std::deque<std::string> atTwo =
            isHost ? std::deque<std::string>{"a", "X"} : std::deque<std::string>{"X", "a"};
        EXPECT_TRUE(handed[0].empty());
        EXPECT_TRUE(handed[1].empty());
        EXPECT_EQ(handed[2], atTwo);
        EXPECT_EQ(handed[3], (std::deque<std::string>{"b", "c"}));
        // Every frame sent, with the keys taken in it.
        ASSERT_GE(side.Record.Sent.size(), 4u);
        EXPECT_EQ(side.Record.Sent[0].Kind, MessageKind::Frame);
        // The keys go out with the frame in which they were taken, though the game here gets them
        // two frames later.
        EXPECT_EQ(side.Record.Sent[0].Keys, (std::vector<std::string>{"a"}));
        EXPECT_TRUE(side.Notices.empty());
    }
}

// The host underneath answers 0, so these values can only come from the session's start: 86390 + 5
// is 86395, and 86390 + 15 is 86405, which less the 86400 seconds of a day is 5.
TEST(Lockstep, BothClocksFollowTheHostsStartAcrossMidnight) {
    OneSide side(false);
    EXPECT_DOUBLE_EQ(side.Net->secondsSinceMidnight(5), 86395);
    EXPECT_DOUBLE_EQ(side.Net->secondsSinceMidnight(15), 5);
}

TEST(Lockstep, AStallIsSaidAfterOneSecondAndTheGameWaits) {
    OneSide side(true, 1);
    side.hear(0);
    side.play(); // frame 0 needs nothing
    side.play(); // frame 1 needs the other's frame 0
    EXPECT_TRUE(side.Notices.empty());
    // Frame 2 waits: nothing comes for a while, then the frame.
    side.Record.NothingAnswers = 0;
    // Time spent waiting is measured in empty answers of the link, each standing for one step of
    // WaitStepSeconds.
    const double stepsToOneSecond = 1 / side.Net->WaitStepSeconds;
    // The scripted link answers Nothing until the test gives the frame; give it after the notice.
    side.Net->Say = [&](const std::string& text) {
        // This callback replaces the one set by OneSide, so it has to keep the notices itself. It
        // queues the missing frame while play() is still waiting; without it the wait would go on
        // until the other side is given up as silent.
        side.Notices.push_back(text);
        if (text.find("Waiting") != std::string::npos)
            side.hear(1, {"k"});
    };
    const std::deque<std::string> handed = side.play();
    EXPECT_NEAR(side.Record.NothingAnswers, stepsToOneSecond, 1);
    ASSERT_EQ(side.Notices.size(), 2u);
    EXPECT_EQ(side.Notices[0], "Waiting for the other player...");
    EXPECT_EQ(side.Notices[1], "The other player is back.");
    // The other side's key of frame 1, handed over at frame 2 by the delay of 1.
    EXPECT_EQ(handed, std::deque<std::string>{"k"});
    EXPECT_TRUE(side.Net->Connected);
}

// Frame 2 of a host with one frame of delay waits for the other's frame 1.
void stallAtFrameTwo(OneSide& side) {
    // Only the other's frame 0 is queued, which is enough for frames 0 and 1. The caller's next
    // play() is the one that stalls, so the caller must first arrange what ends the wait. The
    // count of empty answers starts again from 0 to cover that wait alone.
    side.hear(0);
    side.play();
    side.play();
    side.Record.NothingAnswers = 0;
}

TEST(Lockstep, WhileItWaitsTheHostUnderneathIsKeptAliveAndSaysTheWaitAfterOneSecond) {
    OneSide side(true, 1);
    stallAtFrameTwo(side);
    side.Net->Say = [&](const std::string& text) {
        side.Notices.push_back(text);
        if (text.find("Waiting") != std::string::npos)
            side.hear(1);
    };
    side.play();
    const std::vector<std::string>& kept = side.Inner.KeptAliveWith;
    // One look at the frame, then a keep-alive at every wait.
    ASSERT_EQ(static_cast<int>(kept.size()), side.Record.NothingAnswers - 1);
    const auto firstTold = std::find(kept.begin(), kept.end(), "Waiting for the other player...");
    ASSERT_NE(firstTold, kept.end());
    // The index of the first keep-alive with the notice, times the length of a step, is the time
    // waited before it was said.
    EXPECT_NEAR(static_cast<double>(firstTold - kept.begin()) * side.Net->WaitStepSeconds, 1,
                side.Net->WaitStepSeconds * 1.5);
    // The notice never flickers: it is empty up to the first time it is told, and there at every
    // keep-alive from then on.
    EXPECT_TRUE(std::all_of(kept.begin(), firstTold, [](auto& n) { return n.empty(); }));
    EXPECT_TRUE(std::all_of(firstTold, kept.end(), [](auto& n) { return !n.empty(); }));
}

TEST(Lockstep, TheWindowClosedWhileWaitingEndsTheGameWithAGoodbye) {
    // Closed at the very first keep-alive, and again well into the wait.
    for (const long closeAt : {0L, 30L}) {
        OneSide side(true, 1);
        stallAtFrameTwo(side);
        side.Inner.CloseAt = closeAt;
        EXPECT_THROW(side.play(), QuitRequested) << closeAt;
        ASSERT_FALSE(side.Record.Sent.empty());
        EXPECT_EQ(side.Record.Sent.back().Kind, MessageKind::Bye) << closeAt;
        // Every keep-alive follows one empty answer, also the one that throws. For closeAt 30
        // those are keep-alives 0 to 30, so 31 answers, and the frame's first look makes 32.
        EXPECT_EQ(side.Record.NothingAnswers, closeAt + 2); // the frame's look, then the waits
    }
}

// In each case frameMessage(1) lets frame 1 be played, so a fault queued behind it is met while
// frame 2 looks for its keys. The wrong check stands before that frame instead. In the case of
// silence nothing follows, and the wait itself runs out.
TEST(Lockstep, FaultsEndTheSharedGameCalmlyAndItGoesOnAlone) {
    Message wrongCheck;
    wrongCheck.Kind = MessageKind::Check;
    wrongCheck.Number = 0;
    wrongCheck.Value = 1;
    const struct {
        const char* What;
        std::vector<std::string> Incoming;
        bool CloseAfter;
        const char* Said;
    } cases[] = {
        {"the other leaves", {frameMessage(1)}, true, "The other player has left."},
        {"a goodbye",
         {frameMessage(1), encodeMessage(messageOf(MessageKind::Bye))},
         false,
         "The other player has left."},
        {"junk", {frameMessage(1), "\x01\x08garbage"}, false, "could not be read"},
        {"oversized",
         {frameMessage(1), std::string(MaxMessageBytes + 1, '\x01')},
         false,
         "could not be read"},
        {"out of order", {frameMessage(1), frameMessage(1)}, false, "out of order"},
        {"out of place",
         {frameMessage(1), encodeMessage(messageOf(MessageKind::Start))},
         false,
         "out of place"},
        {"the games differ",
         {encodeMessage(wrongCheck), frameMessage(1)},
         false,
         "no longer agree"},
        {"silence", {frameMessage(1)}, false, "has not answered for 15 seconds"},
    };
    for (const auto& c : cases) {
        OneSide side(true, 1);
        // Typed after the fault. Were the delay of 1 still in force, "z" would come at frame 4 and
        // "y" at frame 5.
        side.Inner.Typed[3] = {"z"};
        side.Inner.Typed[4] = {"y"};
        side.Record.Incoming.assign(c.Incoming.begin(), c.Incoming.end());
        side.Record.CloseWhenEmpty = c.CloseAfter;
        std::vector<std::deque<std::string>> handed;
        for (int f = 0; f < 6; ++f)
            handed.push_back(side.play());
        EXPECT_TRUE(side.told(c.Said)) << c.What;
        EXPECT_TRUE(side.told("The game goes on here alone.")) << c.What;
        EXPECT_FALSE(side.Net->Connected) << c.What;
        EXPECT_TRUE(side.Record.Closed) << c.What;
        // Alone, the keys taken here are played at once.
        EXPECT_EQ(handed[3], std::deque<std::string>{"z"}) << c.What;
        EXPECT_EQ(handed[4], std::deque<std::string>{"y"}) << c.What;
    }
}

TEST(Lockstep, ADesyncIsToldToTheOtherSide) {
    OneSide side(false, 1);
    Message check;
    check.Kind = MessageKind::Check;
    // One more than the hash of this side's own screen, so the two differ whatever the screen
    // holds.
    check.Value = hashScreen(side.TheScreen, 0) + 1;
    side.Record.Incoming.push_back(encodeMessage(check));
    side.play();
    side.play();
    ASSERT_FALSE(side.Record.Sent.empty());
    EXPECT_EQ(side.Record.Sent.back().Kind, MessageKind::Bye);
    EXPECT_TRUE(side.told("no longer agree"));
}

// The host underneath quits in its first frame. The network host has to send its goodbye and still
// let QuitRequested through to the caller.
TEST(Lockstep, QuittingSaysGoodbye) {
    struct Quitting : Host {
        bool frame(const Screen&, std::deque<std::string>&, double) override {
            throw QuitRequested{};
        }
        double secondsSinceMidnight(double) override { return 0; }
    } inner;
    LinkRecord record;
    RollbackHost net(inner, std::make_unique<ScriptedLink>(record), Session{}, PlayAhead{0, 0},
                     [](auto&) {});
    Screen screen;
    std::deque<std::string> keys;
    EXPECT_THROW(net.frame(screen, keys, 0), QuitRequested);
    // The goodbye is the only message: no frame goes out when the host underneath quits before
    // giving its keys.
    ASSERT_EQ(record.Sent.size(), 1u);
    EXPECT_EQ(record.Sent[0].Kind, MessageKind::Bye);
}
