#include "display/headless_host.hpp"

#include <algorithm>

#include "display/screen.hpp"

void HeadlessHost::frame(Screen& screen, std::deque<std::string>& keys, double gameSeconds) {
    // Keys due by now go out in the order of their moments, ties in the order they were sent.
    std::stable_sort(Script.begin(), Script.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.At < b.At; });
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
    if (gameSeconds >= StopAt)
        throw QuitRequested{};
}

double HeadlessHost::secondsSinceMidnight(double gameSeconds) { return StartOfDay + gameSeconds; }

void HeadlessHost::type(double at, std::string_view text, double gap) {
    for (const char c : text) {
        send(at, std::string(1, c));
        at += gap;
    }
}
