/*
 * Plays a script of timed keys into the game's queue and counts what it is shown. Each frame takes
 * the keys that are due, then calls OnFrame, then tests StopAt, so the last frame is still
 * observed before QuitRequested is thrown.
 */
#include "hosts/headless/headless_host.hpp"

#include <algorithm>

#include "platform/screen/screen.hpp"

// A changed screen counts as shown.
bool HeadlessHost::frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) {
    auto due = Script.begin();
    while (due != Script.end() && due->At <= gameSeconds)
        keys.push_back(std::move((due++)->Key));
    // Removed before OnFrame runs, so that OnFrame may itself call send.
    Script.erase(Script.begin(), due);
    if (screen.Changed)
        ++FramesShown;
    if (OnFrame)
        OnFrame(*this, screen, keys, gameSeconds);
    if (gameSeconds >= StopAt)
        throw QuitRequested{};
    return screen.Changed;
}

// Kept in the order of the keys' moments, ties in the order they were sent.
void HeadlessHost::send(double at, std::string key) {
    // frame stops at the first key not yet due, so Script must stay sorted.
    const auto later =
        std::upper_bound(Script.begin(), Script.end(), at,
                         [](double moment, const ScriptedKey& k) { return moment < k.At; });
    Script.insert(later, {at, std::move(key)});
}

void HeadlessHost::pageWaits(const PageAnswers& answers) {
    Waiting = answers;
    ++PagesWaited;
}

double HeadlessHost::secondsSinceMidnight(double gameSeconds) {
    return StartOfDay + gameSeconds;
}

void HeadlessHost::type(double at, std::string_view text, double gap) {
    for (const char c : text) {
        send(at, std::string(1, c));
        at += gap;
    }
}
