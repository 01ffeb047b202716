#pragma once
#include <deque>
#include <string>

#include "platform/input/controller_keys.hpp"

// The left stick's up and down as two inputs, StickUp and StickDown. Pushed half way it counts
// as pushed, and as let go once back in the dead zone around the middle. The band between keeps
// a stick wobbling near half way from flickering; the dead zone is wide enough that a worn
// stick, resting well off the middle, still lets go.
inline constexpr double StickPushed = 0.5;
inline constexpr double StickDeadZone = 0.35;

// `at` is where the stick of the place pointed so far (-1 up, 0 the middle, 1 down); `position`
// where it is now, from -1 (up) to 1 (down). A change presses or lets go of the inputs.
void moveStick(ControllerKeys& pads, int place, int& at, double position, double now,
               std::deque<std::string>& keys);
