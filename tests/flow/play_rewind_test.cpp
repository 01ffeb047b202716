#include <gtest/gtest.h>

#include "around/replay/playback_host.hpp"
#include "around/replay/recording_host.hpp"
#include "flow/rewinding_host.hpp"
#include "hosts/headless/headless_host.hpp"

namespace {

constexpr long RunFrames = 100000;

} // namespace

TEST(PlayRewind, PlayTakenBackAndPlayedAgainShowsTheStraightRunsScreenAtEveryFrame) {
    RewindingHost straight(5, RunFrames);
    runOn(straight);
    ASSERT_EQ(straight.Hashes.size(), static_cast<std::size_t>(RunFrames));
    RewindingHost rewinding(6, RunFrames);
    rewinding.Straight = &straight;
    RecordingHost recording(rewinding);
    runOn(recording);
    EXPECT_EQ(rewinding.Live, RunFrames);
    EXPECT_EQ(rewinding.Mismatches, 0) << "first at frame " << rewinding.FirstMismatch;
    // Mostly in play, going back often, and from where play is left too.
    EXPECT_GT(straight.PlayFrames, RunFrames / 2);
    EXPECT_GT(rewinding.Rewinds, 3000);
    EXPECT_GT(rewinding.FramesAgain, 20000);
    EXPECT_GT(rewinding.LeavesTakenBack, 5);
    // Its recording keeps the frames as they were played in the end: played back, it is the
    // straight run.
    HeadlessHost shown;
    std::vector<std::uint64_t> replayed;
    shown.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>&,
                        double seconds) { replayed.push_back(screenHash(screen, seconds)); };
    EXPECT_EQ(recording.Run.Frames, RunFrames);
    PlaybackHost playback(shown, recording.Run);
    runOn(playback);
    ASSERT_GE(replayed.size(), straight.Hashes.size());
    replayed.resize(straight.Hashes.size());
    EXPECT_TRUE(replayed == straight.Hashes);
}
