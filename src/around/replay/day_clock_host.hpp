#pragma once
#include "platform/host.hpp"

// Wraps a host and gives the game a clock that starts at the day's reading and runs with game
// time, so that everyone's game of the day draws the same pieces; all else is the host's.
struct DayClockHost : Host {
    DayClockHost(Host& inner, long long clockMs) : Inner(inner), ClockMs(clockMs) {}

    Host& Inner;
    long long ClockMs; // the day's clock reading, in thousandths of a second since midnight

    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override {
        return Inner.frame(screen, keys, gameSeconds);
    }
    double secondsSinceMidnight(double gameSeconds) override {
        return static_cast<double>(ClockMs) / 1000.0 + gameSeconds;
    }
    void pageWaits(const PageAnswers& answers) override { Inner.pageWaits(answers); }
    void keepAlive(const Screen& screen, double gameSeconds, const std::string& notice) override {
        Inner.keepAlive(screen, gameSeconds, notice);
    }
};
