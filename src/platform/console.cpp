/*
 * Runs the game's clock, keys and random numbers on top of a host. Game time moves only when it is
 * spent, by a poll or by spendGameTime, and when a frame falls due the host gets the screen and
 * the key queue.
 */
#include "platform/console.hpp"

#include <cmath>

#include "platform/input/keys.hpp"
#include "platform/time/pacing.hpp"

// Only a reference is kept, so the host must outlive the console.
Console::Console(Host& host) : TheHost(host) {}

namespace {

void passGameTime(Console& console, double seconds) {
    // However long the work was, one frame: the host sleeps off the difference.
    if (spend(console.Time, seconds) &&
        console.TheHost.frame(console.TheScreen, console.Keys, console.Time.Seconds))
        console.TheScreen.Changed = false;
}

} // namespace

void spendGameTime(Console& console, double seconds) {
    // Spending time this way ends a promise of stillness; pollKey goes straight to passGameTime so
    // that an empty poll keeps it.
    console.TheScreen.StillUntil = 0;
    passGameTime(console, seconds);
}

void answerTo(Console& console, PageAnswers answers) {
    console.Answers = std::move(answers);
    console.TheHost.pageWaits(console.Answers);
}

void promiseStillUntil(Console& console, double gameSeconds) {
    console.TheScreen.StillUntil = gameSeconds;
}

std::string pollKey(Console& console) {
    // Time passes before the queue is looked at, so a key taken in during this frame is returned
    // by this same poll.
    passGameTime(console, pacing::PollKeySeconds);
    if (console.Keys.empty())
        return {};
    console.TheScreen.StillUntil = 0; // the game answers the key
    std::string key = std::move(console.Keys.front());
    console.Keys.pop_front();
    return key;
}

double secondsSinceMidnight(Console& console) {
    return console.TheHost.secondsSinceMidnight(console.Time.Seconds);
}

std::string clockTime(Console& console) {
    long seconds = static_cast<long>(std::floor(secondsSinceMidnight(console))) % 86400;
    // The remainder of a negative number is negative: -1 becomes 86399, or 23:59:59.
    if (seconds < 0)
        seconds += 86400;
    const int parts[3] = {int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60)};
    std::string text;
    for (const int part : parts) {
        if (!text.empty())
            text += ':';
        text += char('0' + part / 10);
        text += char('0' + part % 10);
    }
    return text;
}

float randomUnit(Console& console) {
    // The top 24 bits fit a float's mantissa exactly, so the result can never round up to 1.
    return static_cast<float>(console.Generator() >> 8) * (1.0f / 16777216.0f);
}

void seedRandom(Console& console, double value) {
    // Thousandths of the value count: 12.3456 seeds with 12346, and equal seeds repeat the same
    // sequence.
    console.Generator.seed(static_cast<std::mt19937::result_type>(std::llround(value * 1000.0)));
}
