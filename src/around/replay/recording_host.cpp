/*
 * Notes the keys that each frame of the host underneath brings and the clock offsets, numbered by
 * frame and by reading. A rewind cuts the frames and keys taken back, then goes on to the caller.
 */
#include "around/replay/recording_host.hpp"

#include <cmath>

#include "platform/rewind.hpp"

namespace {

constexpr double MostClockDrift = 0.1; // seconds

void forgetFrames(Replay& run, long frames) {
    // From 100 frames, 30 back leaves 70: keys of frames 70 to 99 go, one of frame 69 stays.
    run.Frames -= frames;
    while (!run.Keys.empty() && run.Keys.back().Frame >= run.Frames)
        run.Keys.pop_back();
}

} // namespace

// A frame that throws (the window closed, a stop signal) is not counted: the run ended in it.
bool RecordingHost::frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) {
    const std::size_t waiting = keys.size();
    bool shown = false;
    try {
        shown = Inner.frame(screen, keys, gameSeconds);
    } catch (const RewindRequested& back) {
        forgetFrames(Run, back.FramesBack);
        throw;
    }
    // Keys before this index were already waiting when the frame began.
    for (std::size_t at = waiting; at < keys.size(); ++at)
        Run.Keys.push_back({Run.Frames, keys[at]});
    ++Run.Frames;
    return shown;
}

double RecordingHost::secondsSinceMidnight(double gameSeconds) {
    const double real = Inner.secondsSinceMidnight(gameSeconds);
    const bool set = !Run.Clock.empty();
    if (!set ||
        std::abs(replayClock(Run.Clock.back().OffsetMs, gameSeconds) - real) > MostClockDrift)
        Run.Clock.push_back({Readings, std::llround((real - gameSeconds) * 1000.0)});
    ++Readings;
    // The game gets the time as recorded, not the host's own, so a playback can give the same
    // reading.
    return replayClock(Run.Clock.back().OffsetMs, gameSeconds);
}

void RecordingHost::playLeaves() {
    try {
        Inner.playLeaves();
    } catch (const RewindRequested& back) {
        forgetFrames(Run, back.FramesBack);
        throw;
    }
}
