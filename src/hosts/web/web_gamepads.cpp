/*
 * Copies the connected gamepads from Emscripten's gamepad calls into GamepadState values, standard
 * or not, leaving the choice among them to the caller.
 */
#include "hosts/web/web_gamepads.hpp"

#include <emscripten/html5.h>

#include <algorithm>
#include <iterator>
#include <string_view>

std::vector<GamepadState> readGamepads() {
    std::vector<GamepadState> pads;
    // Sampling comes first, because the count and status calls below read the snapshot it takes.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return pads;
    const int count = emscripten_get_num_gamepads();
    for (int index = 0; index < count; ++index) {
        EmscriptenGamepadEvent pad{};
        // An index whose pad was pulled out stays in the list, empty.
        if (emscripten_get_gamepad_status(index, &pad) != EMSCRIPTEN_RESULT_SUCCESS ||
            !pad.connected)
            continue;
        GamepadState state;
        state.Index = static_cast<int>(pad.index);
        state.Standard = std::string_view(pad.mapping) == "standard";
        // Held to the array's size, so the copy below stays inside digitalButton.
        const int buttons =
            std::clamp(pad.numButtons, 0, static_cast<int>(std::size(pad.digitalButton)));
        state.Buttons.assign(pad.digitalButton, pad.digitalButton + buttons);
        // A pad with fewer than two axes counts as having its stick in the middle.
        state.StickY = pad.numAxes > 1 ? pad.axis[1] : 0.0;
        pads.push_back(std::move(state));
    }
    return pads;
}
