#pragma once
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/host.hpp"
#include "platform/input/page_answers.hpp"

// The host for tests: no window and no sleeping. Keys come from a script, each sent when game
// time reaches its moment; the time of day follows game time from a chosen start.
struct ScriptedKey {
    double At = 0;   // game seconds at which the key arrives
    std::string Key; // the key value
};

struct HeadlessHost : Host {
    double StartOfDay = 12 * 3600.0;                         // time of day at game time 0
    double StopAt = std::numeric_limits<double>::infinity(); // game time at which to quit
    std::vector<ScriptedKey> Script;                         // keys still to send, by moment
    long FramesShown = 0;                                    // frames in which the screen changed
    PageAnswers Waiting;                                     // what the page waiting answers to
    long PagesWaited = 0;                                    // times a page began to wait
    // Called at every frame after the keys are taken in, to look at the screen or add keys to
    // the waiting ones.
    std::function<void(HeadlessHost&, const Screen&, std::deque<std::string>& keys,
                       double gameSeconds)>
        OnFrame;

    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override;
    double secondsSinceMidnight(double gameSeconds) override;
    void pageWaits(const PageAnswers& answers) override;

    void send(double at, std::string key);
    // Sends every character of text as a key of its own, one per `gap` seconds from `at`.
    void type(double at, std::string_view text, double gap = 0.05);
};
