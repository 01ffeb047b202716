#include "around/replay/recording_host.hpp"

#include <cmath>

namespace {

constexpr double MostClockDrift = 0.1; // seconds

} // namespace

// A frame that throws (the window closed, a stop signal) is not counted: the run ended in it.
bool RecordingHost::frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) {
    const std::size_t waiting = keys.size();
    const bool shown = Inner.frame(screen, keys, gameSeconds);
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
    return replayClock(Run.Clock.back().OffsetMs, gameSeconds);
}
