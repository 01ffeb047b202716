/*
 * Runs the game without a display. Scripted keys wait sorted by moment and move into the game's
 * queue once game time reaches them. A changed screen counts as one shown frame, and an optional
 * callback may then look at it before the stop time ends the run by exception.
 */
#include "display/headless_host.hpp"

#include <algorithm>

#include "display/screen.hpp"

void HeadlessHost::frame(Screen& screen, std::deque<std::string>& keys, double gameSeconds) {
    auto due = Script.begin();
    while (due != Script.end() && due->At <= gameSeconds)
        keys.push_back(std::move((due++)->Key));
    Script.erase(Script.begin(), due);
    if (screen.Changed) {
        screen.Changed = false;
        ++FramesShown;
    }
    if (OnFrame) {
        Pending = &keys;
        OnFrame(*this, screen, gameSeconds);
        Pending = nullptr;
    }
    // Tested last, so the final frame still delivers its keys and calls OnFrame.
    if (gameSeconds >= StopAt)
        throw QuitRequested{};
}

// Kept in the order of the keys' moments, ties in the order they were sent.
void HeadlessHost::send(double at, std::string key) {
    const auto later =
        std::upper_bound(Script.begin(), Script.end(), at,
                         [](double moment, const ScriptedKey& k) { return moment < k.At; });
    Script.insert(later, {at, std::move(key)});
}

double HeadlessHost::secondsSinceMidnight(double gameSeconds) {
    return StartOfDay + gameSeconds;
}

void HeadlessHost::type(double at, std::string_view text, double gap) {
    // With a gap of 0 the characters share one moment and still arrive in order, since send puts
    // ties behind.
    for (const char c : text) {
        send(at, std::string(1, c));
        at += gap;
    }
}
