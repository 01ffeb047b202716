#pragma once
#include <array>
#include <deque>
#include <string>

#include "platform/input/controller_keys.hpp"

// Kept free of SDL's headers: the window program's main sees this file.
union SDL_Event;

// The game controllers SDL knows, through its game-controller layout: up to two take a place
// each, in the order they come; a third waits until a place is free.
struct Controllers {
    Controllers(); // without SDL's controller support, no controller is ever seen
    ~Controllers();
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;

    bool Started = false;         // whether SDL's controller support runs
    std::array<int, 2> StickAt{}; // where each left stick points: -1 up, 0 middle, 1 down
    ControllerKeys Keys; // the places by SDL's instance ids, what is held, the bindings it types
};

// A controller came or went, or one of its inputs changed; any other event is left alone.
void takeControllerEvent(Controllers& pads, const SDL_Event& event, double gameSeconds,
                         std::deque<std::string>& keys);
// Held moves repeat.
void repeatHeldMoves(Controllers& pads, double gameSeconds, std::deque<std::string>& keys);
