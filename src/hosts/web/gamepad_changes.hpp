#pragma once
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "platform/input/controller_keys.hpp"

// One gamepad as the browser's Gamepad API shows it at a look.
struct GamepadState {
    int Index = 0;             // the browser's number for the pad, kept while it stays connected
    bool Standard = false;     // laid out as the browser's "standard" gamepad
    std::vector<bool> Buttons; // whether each button is down, by its standard number
    double StickY = 0;         // the left stick's up and down: -1 up, 1 down
};

// The gamepads of the page: up to two standard pads take a place each, in the order the browser
// lists them; any other waits until a place is free.
struct WebGamepads {
    std::array<std::array<bool, PadInputCount>, 2>
        Down{};                   // inputs of each place down at the last look
    std::array<int, 2> StickAt{}; // where each left stick pointed: -1 up, 0 middle, 1 down
    ControllerKeys Keys; // the places by the browser's pad numbers, what is held, what it types
};

// The pads as they are now: a pad that is gone gives up its place, a waiting one takes a free
// place, every input that went down or came up since the last look is pressed or let go (an
// input already down when its pad takes a place counts as pressed then), and held moves repeat.
void takeGamepads(WebGamepads& pads, const std::vector<GamepadState>& now, double gameSeconds,
                  std::deque<std::string>& keys);
