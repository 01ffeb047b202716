/*
 * Feeds a recorded run to the game: each frame goes to the real host first, then the keys recorded
 * for it are queued. Keys and clock settings are found by counting frames and readings, so the
 * game must ask for both as often as when recorded.
 */
#include "around/replay/playback_host.hpp"

#include "platform/input/keys.hpp"
#include "platform/time/pacing.hpp"

namespace {

// Lets the host take in what was typed and keep the pace; throws on Escape or a stop.
bool watchHost(PlaybackHost& host, const Screen& screen, double gameSeconds) {
    // A queue of its own keeps what is typed now from reaching the game.
    std::deque<std::string> typed;
    const bool shown = host.Inner.frame(screen, typed, gameSeconds + host.PausedSeconds);
    for (const std::string& key : typed) {
        if (key == keys::Escape) {
            host.Stopped = true;
            throw QuitRequested{};
        }
        if (key == " ")
            host.Paused = !host.Paused;
    }
    return shown;
}

} // namespace

bool PlaybackHost::frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) {
    if (Frames >= Run.Frames) { // the frame in which the recorded run ended, shown
        watchHost(*this, screen, gameSeconds);
        Ended = true;
        throw QuitRequested{};
    }
    bool shown = watchHost(*this, screen, gameSeconds);
    while (Paused) {
        // Game time stands still during a pause, so the host's time is moved on instead.
        PausedSeconds += pacing::FrameSeconds;
        shown = watchHost(*this, screen, gameSeconds) || shown;
    }
    for (; NextKey < Run.Keys.size() && Run.Keys[NextKey].Frame == Frames; ++NextKey)
        keys.push_back(Run.Keys[NextKey].Key);
    ++Frames;
    return shown;
}

double PlaybackHost::secondsSinceMidnight(double gameSeconds) {
    // With settings at readings 0 and 50, reading 49 still uses the first and reading 50 the
    // second.
    while (Setting + 1 < Run.Clock.size() && Run.Clock[Setting + 1].Reading <= Readings)
        ++Setting;
    ++Readings;
    return replayClock(Run.Clock.empty() ? 0 : Run.Clock[Setting].OffsetMs, gameSeconds);
}
