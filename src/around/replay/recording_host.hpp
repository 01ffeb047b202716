#pragma once
#include "around/replay/replay.hpp"
#include "platform/host.hpp"

// Wraps a host and notes, as the run goes, what a replay needs: the keys of every frame, the
// frames that ended, and the clock. The game reads a clock that runs with game time from the
// host's first reading, set again to the host's whenever the two are more than a tenth of a
// second apart; the replay keeps every setting.
struct RecordingHost : Host {
    explicit RecordingHost(Host& inner) : Inner(inner) {}

    Host& Inner;
    Replay Run;             // the run so far; the caller fills in the version and the files
    long long Readings = 0; // clock readings so far

    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override;
    double secondsSinceMidnight(double gameSeconds) override;
    // The inner host offers the page's answers to its controllers, as without a recording.
    void pageWaits(const PageAnswers& answers) override { Inner.pageWaits(answers); }
    void keepAlive(const Screen& screen, double gameSeconds, const std::string& notice) override {
        Inner.keepAlive(screen, gameSeconds, notice);
    }
    // Play taken back by the host underneath takes the run back as far: the recording keeps the
    // frames as they were played in the end.
    void playRests(Rewindable& game) override { Inner.playRests(game); }
    void playLeaves() override;
};
