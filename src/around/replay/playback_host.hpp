#pragma once
#include "around/replay/replay.hpp"
#include "platform/host.hpp"

// Wraps a host and plays a replay on it: the replay's keys and clock stand in for the host's,
// which still shows the screen and keeps the pace. Of the keys typed meanwhile only Escape
// (ends the playback) and Space (pauses it, and goes on) do anything. The frame in which the
// recorded run was stopped is shown, then throws QuitRequested.
struct PlaybackHost : Host {
    PlaybackHost(Host& inner, Replay run) : Inner(inner), Run(std::move(run)) {}

    Host& Inner;
    Replay Run;
    long long Frames = 0;     // frames played so far
    std::size_t NextKey = 0;  // the first of Run.Keys not handed over yet
    long long Readings = 0;   // clock readings so far
    std::size_t Setting = 0;  // the clock setting in force, while there is one
    double PausedSeconds = 0; // time spent paused, added to game time for the host's pace
    bool Paused = false;
    bool Stopped = false; // Escape ended the playback
    bool Ended = false;   // the recorded run's frames were all played

    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override;
    double secondsSinceMidnight(double gameSeconds) override;
    // The window's controllers are offered the page's answers, as in the recorded run.
    void pageWaits(const PageAnswers& answers) override { Inner.pageWaits(answers); }
    void keepAlive(const Screen& screen, double gameSeconds, const std::string& notice) override {
        Inner.keepAlive(screen, gameSeconds + PausedSeconds, notice);
    }
};
