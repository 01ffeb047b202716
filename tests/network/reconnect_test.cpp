#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "around/network/handshake.hpp"
#include "network/breakable_link.hpp"
#include "network/net_player.hpp"
#include "network/scripted_link.hpp"

using namespace net;

namespace {

struct PairRun {
    std::vector<std::uint64_t> HostHashes, GuestHashes;
    std::vector<std::string> HostNotices, GuestNotices;
    long HostFrames = 0, GuestFrames = 0;
};

// Two games playing ahead over a link that breaks at the host's send numbered `breakAt` (never
// when -1), the guest dialling again through `redials`.
PairRun playPair(long breakAt, Redials* redials, double seconds, PlayAhead ahead = {}) {
    NetPlayer host(31, 3600 * 9.5, seconds, PlayingKeys),
        guest(32, 3600 * 20, seconds, PlayingKeys);
    auto breakage = std::make_shared<Breakage>();
    breakage->BreakAtHostSend = breakAt;
    if (redials) {
        host.Prepare = [&](RollbackHost& net) { net.Again = redials->host(); };
        guest.Prepare = [&](RollbackHost& net) { net.Again = redials->guest(); };
    }
    const PairMet met =
        meetAndPlay(host, guest, makeBreakablePipe(breakage), {"    123 AB 5 x\n", std::nullopt}, 4,
                    [&](NetPlayer& side, std::unique_ptr<Transport> link, const Session& agreed) {
                        side.playAhead(std::move(link), agreed, ahead);
                    });
    EXPECT_TRUE(met.Host.Met) << met.Host.Problem;
    EXPECT_FALSE(met.Host.Agreed.Secret.empty());
    EXPECT_EQ(met.Guest.Agreed.Secret, met.Host.Agreed.Secret);
    return {host.Hashes, guest.Hashes, host.Notices, guest.Notices, host.Frames, guest.Frames};
}

bool said(const std::vector<std::string>& notices, const std::string& part) {
    return std::any_of(notices.begin(), notices.end(),
                       [&](const std::string& n) { return n.find(part) != std::string::npos; });
}

// The first `upTo` frames, or all both have when none is given.
void expectSamePrefix(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b,
                      std::size_t atLeast, const char* what, std::size_t upTo = SIZE_MAX) {
    const std::size_t shared = std::min({a.size(), b.size(), upTo});
    ASSERT_GE(shared, atLeast) << what;
    for (std::size_t f = 0; f < shared; ++f)
        ASSERT_EQ(a[f], b[f]) << what << ", frame " << f;
}

} // namespace

void expectTakenUp(const PairRun& run, const Redials& redials) {
    for (const auto* notices : {&run.HostNotices, &run.GuestNotices}) {
        EXPECT_TRUE(said(*notices, "broke; waiting for it to come back"));
        EXPECT_TRUE(said(*notices, "The other player is back."));
        EXPECT_FALSE(said(*notices, "did not come back"));
    }
    EXPECT_EQ(redials.Dials, 9);
}

TEST(Reconnect, ALinkBrokenAndGivenBackGoesOnAsIfUnbroken) {
    // In lockstep, where the frame each key enters at is fixed by the keys alone (a delay of
    // 4 frames, longer than any round trip in memory), an unbroken run is the same game.
    const PlayAhead lockstep{0, 0};
    const PairRun unbroken = playPair(-1, nullptr, 60, lockstep);
    Redials redials;
    redials.RefusedDials = 8; // two seconds of dialling before the network is back
    const PairRun broken = playPair(2000, &redials, 60, lockstep);
    expectTakenUp(broken, redials);
    // Every sure screen of both, before the break and after, is the unbroken run's.
    expectSamePrefix(broken.HostHashes, unbroken.HostHashes, 3000, "host");
    expectSamePrefix(broken.GuestHashes, unbroken.GuestHashes, 3000, "guest");
    expectSamePrefix(broken.HostHashes, broken.GuestHashes, 3000, "host and guest");
}

TEST(Reconnect, ALinkBrokenInPlayAheadAndGivenBackKeepsBothGamesInStep) {
    // Playing ahead, where play is left depends on how the two games ran: the two games agree
    // at every frame, with each other.
    Redials redials;
    redials.RefusedDials = 8;
    const PairRun broken = playPair(2000, &redials, 60);
    expectTakenUp(broken, redials);
    expectSamePrefix(broken.HostHashes, broken.GuestHashes, 3000, "host and guest");
}

TEST(Reconnect, ALinkThatDoesNotComeBackLeavesEachGameAloneAfterTheWait) {
    Redials redials;
    redials.Never = true;
    const PairRun run = playPair(1500, &redials, 40);
    for (const auto* notices : {&run.HostNotices, &run.GuestNotices}) {
        EXPECT_TRUE(said(*notices, "broke; waiting for it to come back"));
        EXPECT_TRUE(said(*notices, "did not come back within 15 seconds. The game goes on here "
                                   "alone."));
    }
    // Fifteen seconds of dials a quarter of a second each, then both play on to their end.
    EXPECT_EQ(redials.Dials, 60);
    EXPECT_EQ(redials.DoorWaits, 60);
    // The break came near frame 1450; each played on alone to its end.
    EXPECT_GT(run.HostFrames, 2000);
    EXPECT_GT(run.GuestFrames, 2000);
    expectSamePrefix(run.HostHashes, run.GuestHashes, 1000, "before the break", 1000);
}

namespace {

// One side over a scripted link, whose dials are counted and give `given` in turn.
struct RedialingSide {
    RedialingSide() {
        Session session;
        session.IsHost = true;
        session.Secret = "SECRET";
        Net = std::make_unique<RollbackHost>(
            Inner, std::make_unique<ScriptedLink>(Record), session, PlayAhead{0, 0},
            [this](const std::string& t) { Notices.push_back(t); });
        Net->Again = [this](double) -> std::unique_ptr<Transport> {
            ++Dials;
            if (Given.empty())
                return nullptr;
            auto link = std::make_unique<ScriptedLink>(*Given.front());
            Given.erase(Given.begin());
            return link;
        };
    }
    struct Quiet : Host {
        bool frame(const Screen&, std::deque<std::string>&, double) override { return true; }
        double secondsSinceMidnight(double) override { return 0; }
    } Inner;
    LinkRecord Record;
    std::unique_ptr<RollbackHost> Net;
    std::vector<std::string> Notices;
    std::vector<LinkRecord*> Given;
    long Dials = 0;
    Screen TheScreen;
    void play(int frames) {
        for (int f = 0; f < frames; ++f) {
            std::deque<std::string> keys;
            Net->frame(TheScreen, keys, f / 60.0);
        }
    }
};

std::string resumeMessage(const std::string& secret, long heard) {
    Message resume = messageOf(MessageKind::Resume, static_cast<std::uint32_t>(heard));
    resume.Text = secret;
    return encodeMessage(resume);
}

} // namespace

TEST(Reconnect, ALeavingWithAGoodbyeEndsAtOnceWithoutDialling) {
    Message left = messageOf(MessageKind::Bye);
    left.Text = "left";
    Message ended = messageOf(MessageKind::Bye);
    ended.Text = "ended";
    const struct {
        const char* What;
        Message Bye;
        const char* Said; // nothing when nothing is said
    } cases[] = {
        {"the other left", left, "The other player has left. The game goes on here alone."},
        {"the game ended on both sides", ended, nullptr},
    };
    for (const auto& c : cases) {
        RedialingSide side;
        side.Record.Incoming = {frameMessage(1), encodeMessage(c.Bye)};
        side.Record.CloseWhenEmpty = true;
        side.play(4);
        EXPECT_EQ(side.Dials, 0) << c.What;
        EXPECT_FALSE(side.Net->Connected) << c.What;
        if (c.Said)
            EXPECT_TRUE(said(side.Notices, c.Said)) << c.What;
        else
            EXPECT_TRUE(side.Notices.empty()) << c.What;
    }
}

TEST(Reconnect, ANewLinkMustPresentTheGamesSecretAndSaneEntries) {
    // On the first new link a stranger, on the second one that claims what was never sent,
    // then the other side: it heard up to entry 1 and lacks the host's entry 2.
    LinkRecord stranger, boaster, other;
    stranger.Incoming = {resumeMessage("GUESSED", 1)};
    boaster.Incoming = {resumeMessage("SECRET", 99)};
    other.Incoming = {resumeMessage("SECRET", 1), frameMessage(3)};
    RedialingSide side;
    side.Given = {&stranger, &boaster, &other};
    side.Record.Incoming = {frameMessage(1), frameMessage(2)};
    side.play(2); // entries 1 and 2 stamped, the other's 1 and 2 heard
    side.Record.Closed = true;
    side.play(1);
    EXPECT_EQ(side.Dials, 3);
    EXPECT_TRUE(stranger.Closed);
    EXPECT_TRUE(boaster.Closed);
    EXPECT_TRUE(side.Net->Connected);
    EXPECT_TRUE(said(side.Notices, "The other player is back."));
    // The host answers with its own resume, then sends again what the other lacks, in order.
    ASSERT_GE(other.Sent.size(), 3u);
    EXPECT_EQ(other.Sent[0].Kind, MessageKind::Resume);
    EXPECT_EQ(other.Sent[0].Text, "SECRET");
    EXPECT_EQ(other.Sent[0].Number, 2u);
    // Then what the other lacks, then the frame's own entry.
    EXPECT_EQ(other.Sent[1].Kind, MessageKind::Frame);
    EXPECT_EQ(other.Sent[1].Number, 2u);
    EXPECT_EQ(other.Sent[2].Number, 3u);
    // The host never answers a wrong secret, nor one that heard what was never sent.
    EXPECT_TRUE(stranger.Sent.empty());
    EXPECT_TRUE(boaster.Sent.empty());
}

TEST(Reconnect, WithoutASecretOrAWayToDialABreakEndsTheSharedGameAtOnce) {
    RedialingSide side;
    side.Net->Secret.clear();
    side.Record.Incoming = {frameMessage(1)};
    side.Record.CloseWhenEmpty = true;
    side.play(3);
    EXPECT_EQ(side.Dials, 0);
    EXPECT_TRUE(said(side.Notices, "The other player has left. The game goes on here alone."));
}

TEST(Reconnect, AGoodbyeReadAfterASendFailedIsALeavingNotABreak) {
    // The other said goodbye and closed while this side was about to send: the send fails
    // before the goodbye is read, and the goodbye still tells why.
    struct GoodbyeBehindTheSend : Transport {
        bool SendFailed = false, Told = false;
        bool send(std::string_view) override { return !(SendFailed = true); }
        Received receive(std::string& into, double) override {
            if (!SendFailed)
                return Received::Nothing;
            if (Told)
                return Received::Closed;
            Told = true;
            Message bye = messageOf(MessageKind::Bye);
            bye.Text = "left";
            into = encodeMessage(bye);
            return Received::Message;
        }
        void close() override {}
    };
    RedialingSide side;
    side.Net->Link = std::make_unique<GoodbyeBehindTheSend>();
    side.play(3);
    EXPECT_EQ(side.Dials, 0);
    EXPECT_FALSE(side.Net->Connected);
    EXPECT_TRUE(said(side.Notices, "The other player has left. The game goes on here alone."));
    EXPECT_FALSE(said(side.Notices, "broke"));
}
