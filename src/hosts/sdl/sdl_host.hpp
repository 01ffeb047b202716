#pragma once
#include "hosts/sdl/controllers.hpp"
#include "hosts/sdl/game_window.hpp"
#include "hosts/sdl/stop_signals.hpp"
#include "platform/host.hpp"
#include "platform/time/real_time_pace.hpp"

// The host of the real program: the window, the keyboard, the clock and real-time pacing.
struct SdlHost : Host {
    SdlHost() = default; // throws NoDisplay

    StopSignals Signals;        // the stop signals, taken over before SDL starts any thread
    GameWindow View;            // the window and its textures
    Controllers Pads;           // game controllers, started after the window's SDL
    RealTimePace Pace;          // game time tied to real time (steady clock)
    int NextScreenshot = 1;     // the number of the next screenshot file to try
    unsigned LastModifiers = 0; // modifiers of the last key press, for the text it typed
    bool KeepsPace = true;      // sleeps to keep game time in step with real time; tests may not
    bool TakesPaste = false;    // Ctrl+V and Shift+Insert type the clipboard's text, as keys
    std::deque<std::string> KeptKeys; // typed while the game waited, handed over at the next frame

    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override;
    double secondsSinceMidnight(double gameSeconds) override;
    void pageWaits(const PageAnswers& answers) override;
    void keepAlive(const Screen& screen, double gameSeconds, const std::string& notice) override;
};
