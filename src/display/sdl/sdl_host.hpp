#pragma once
#include "display/host.hpp"
#include "display/sdl/game_window.hpp"
#include "display/sdl/stop_signals.hpp"

// The host of the real program: the window, the keyboard, the clock and real-time pacing.
struct SdlHost : Host {
    SdlHost() = default; // throws NoDisplay

    StopSignals Signals;        // SIGINT, SIGTERM, SIGHUP, taken over before SDL starts any thread
    GameWindow View;            // the window and its textures
    bool Anchored = false;      // whether game time has been tied to real time yet
    double AnchorGame = 0;      // a game time ...
    double AnchorReal = 0;      // ... and the real time (steady clock, seconds) it belongs to
    int NextScreenshot = 1;     // the number of the next screenshot file to try
    unsigned LastModifiers = 0; // modifiers of the last key press, for the text it typed

    void frame(Screen& screen, std::deque<std::string>& keys, double gameSeconds) override;
    double secondsSinceMidnight(double gameSeconds) override;
};
