/*
 * Runs a host and a guest in one process, each on its own thread, joined by a pipe in memory. The
 * first two tests play whole games with random keys and compare screen hashes frame by frame, once
 * in lockstep and once playing ahead. The others stop at the handshake: what each side learns of
 * the other, and how a round trip becomes a delay. Results of the guest's thread are read only
 * after it is joined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <thread>

#include "around/network/handshake.hpp"
#include "around/network/memory_pipe.hpp"
#include "network/net_player.hpp"

using namespace net;

namespace {

constexpr const char* Version = "1.0";

} // namespace

// The sides differ in key seed and in clock, 9:30 against 20:00, and still have to show the same
// screens.
TEST(NetworkPair, TwoGamesWithRandomKeysOnBothSidesShowTheSameScreenAtEveryFrame) {
    for (const long delay : {1L, 4L}) {
        // Ten minutes of game time.
        NetPlayer host(11, 3600 * 9.5, 600), guest(12, 3600 * 20, 600);
        const PairMet met =
            meetAndPlay(host, guest, makeMemoryPipe(), {"    123 AB 5 x\n", std::nullopt}, delay,
                        [](NetPlayer& side, std::unique_ptr<Transport> link,
                           const Session& agreed) { side.play(std::move(link), agreed); });
        const Meeting &hostMet = met.Host, &guestMet = met.Guest;
        ASSERT_TRUE(hostMet.Met) << hostMet.Problem;
        ASSERT_TRUE(guestMet.Met) << guestMet.Problem;
        EXPECT_EQ(guestMet.Agreed.DelayFrames, hostMet.Agreed.DelayFrames);
        // The delay offered is a lower bound; the one agreed may be longer.
        EXPECT_GE(hostMet.Agreed.DelayFrames, delay);
        // Without a least length and enough different screens, two games stuck at the start would
        // also agree.
        ASSERT_GT(host.Hashes.size(), 20000u);
        EXPECT_GT(std::set(host.Hashes.begin(), host.Hashes.end()).size(), 1000u);
        // The game that reaches its end first leaves; the other may then play its last few
        // frames alone, without the keys still on their way. Every frame before is the same.
        const std::size_t tail = 2 * static_cast<std::size_t>(hostMet.Agreed.DelayFrames) + 2;
        // With a delay of 4 the tail is 10, so the last ten frames of the shorter run are not
        // compared.
        const std::size_t shared = std::min(host.Hashes.size(), guest.Hashes.size());
        ASSERT_GT(shared, tail + 20000u);
        EXPECT_LE(std::max(host.Hashes.size(), guest.Hashes.size()) - shared, tail);
        // Written as a sum because the sizes are unsigned, and shared - tail would wrap round if
        // the run were shorter than the tail.
        for (std::size_t f = 0; f + tail < shared; ++f)
            ASSERT_EQ(host.Hashes[f], guest.Hashes[f]) << "frame " << f << ", delay " << delay;
        expectNoFault(host, guest);
    }
}

TEST(NetworkPair, TwoGamesPlayingAheadShowTheSameSureScreenAtEveryFrame) {
    for (const PlayAhead ahead : {PlayAhead{15, 0}, PlayAhead{3, 2}}) {
        // Three minutes of game time, the two games as fast as they go: play runs ahead and is
        // taken back all the time.
        NetPlayer host(21, 3600 * 9.5, 180, PlayingKeys), guest(22, 3600 * 20, 180, PlayingKeys);
        const PairMet met = meetAndPlay(
            host, guest, makeMemoryPipe(), {"    123 AB 5 x\n", std::nullopt}, 2,
            [&](NetPlayer& side, std::unique_ptr<Transport> link, const Session& agreed) {
                // Capturing `ahead` by reference is fine, as meetAndPlay joins the guest's thread
                // before it returns.
                side.playAhead(std::move(link), agreed, ahead);
            });
        ASSERT_TRUE(met.Host.Met) << met.Host.Problem;
        ASSERT_TRUE(met.Guest.Met) << met.Guest.Problem;
        const std::size_t shared = std::min(host.Hashes.size(), guest.Hashes.size());
        ASSERT_GT(shared, 9000u);
        EXPECT_GT(std::set(host.Hashes.begin(), host.Hashes.end()).size(), 500u);
        // No tail is left out here: the hashes come from OnSure, so they cover only frames that
        // can no longer be taken back.
        for (std::size_t f = 0; f < shared; ++f)
            ASSERT_EQ(host.Hashes[f], guest.Hashes[f])
                << "frame " << f << ", window " << ahead.RollbackFrames;
        // How often play was taken back depends on how the two threads ran.
        EXPECT_GT(host.Rollbacks + guest.Rollbacks, 0);
        expectNoFault(host, guest);
    }
}

TEST(NetworkHandshake, AnotherVersionIsRefusedClearlyOnBothSides) {
    auto [hostEnd, guestEnd] = makeMemoryPipe();
    Meeting guestMet;
    // The handshake needs both sides answering at once, so the guest gets a thread, which owns its
    // end of the pipe.
    std::thread guestThread([&, link = std::move(guestEnd)] { guestMet = joinHost(*link, "0.9"); });
    const Meeting hostMet = welcomeGuest(*hostEnd, HostTerms{Version, 0, {}, 1, steadySeconds});
    guestThread.join();
    EXPECT_FALSE(hostMet.Met);
    EXPECT_FALSE(guestMet.Met);
    // Both sides give the same sentence, so each must have learned the other's version before
    // giving up.
    const std::string said =
        "The host plays Tamborel 1.0 and the guest Tamborel 0.9; both need the same version.";
    EXPECT_EQ(hostMet.Problem, said);
    EXPECT_EQ(guestMet.Problem, said);
}

TEST(NetworkHandshake, TheGuestGetsTheHostsFilesByteForByteAndItsClock) {
    std::string scores;
    // 3000 lines of 14 bytes make 42000 bytes. The zero bytes and line ends would suffer if the
    // file were handled as text.
    for (int i = 0; i < 3000; ++i)
        scores += "  " + std::to_string(1000 + i) + " NAME" + std::string(1, '\0') + "\r\n";
    const SharedFiles files{scores, std::string("keys\x01\xff", 6)};
    // The second round offers no files, and the guest must then see them as absent, not as empty.
    for (const SharedFiles& sent : {files, SharedFiles{}}) {
        auto [hostEnd, guestEnd] = makeMemoryPipe();
        Meeting guestMet;
        std::thread guestThread(
            [&, link = std::move(guestEnd)] { guestMet = joinHost(*link, Version); });
        const Meeting hostMet =
            welcomeGuest(*hostEnd, HostTerms{Version, 4321.25, sent, 1, steadySeconds});
        guestThread.join();
        ASSERT_TRUE(hostMet.Met) << hostMet.Problem;
        ASSERT_TRUE(guestMet.Met) << guestMet.Problem;
        EXPECT_FALSE(guestMet.Agreed.IsHost);
        EXPECT_EQ(guestMet.Agreed.StartOfDay, 4321.25);
        EXPECT_EQ(guestMet.Agreed.Files.Scores, sent.Scores);
        EXPECT_EQ(guestMet.Agreed.Files.Keyboard, sent.Keyboard);
    }
}

// The values fit the round trip in sixtieths of a second, rounded up, plus one frame: 0.1 s is 6
// and gives 7, 0.3 s is 18 and gives 19, and even 0.0001 s costs a whole frame and gives 2.
// However long the trip, the delay stops at 240.
TEST(NetworkHandshake, TheDelayCoversTheRoundTrip) {
    EXPECT_EQ(delayForRoundTrip(0), 1);
    EXPECT_EQ(delayForRoundTrip(0.0001), 2);
    EXPECT_EQ(delayForRoundTrip(0.1), 7);
    EXPECT_EQ(delayForRoundTrip(0.3), 19);
    EXPECT_EQ(delayForRoundTrip(1e9), 240);
}
