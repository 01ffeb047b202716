#pragma once
#include <vector>

#include "hosts/web/gamepad_changes.hpp"

// The gamepads the browser shows the page now (navigator.getGamepads()); none where the browser
// has no Gamepad API.
std::vector<GamepadState> readGamepads();
