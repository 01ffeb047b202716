/*
 * Turns successive looks at the gamepads into key presses by comparing each look with the state
 * kept in WebGamepads. Places of vanished pads are given up first, then waiting pads fill the free
 * ones, then each place's buttons and stick are compared with the last look, and repeats come
 * last. The remembered state of a place is cleared when a pad takes it, so nothing carries over
 * from the pad before.
 */
#include "hosts/web/gamepad_changes.hpp"

#include <optional>

#include "platform/input/controller_mapping.hpp"
#include "platform/input/controller_stick.hpp"

namespace {

const GamepadState* find(const std::vector<GamepadState>& pads, int index) {
    // An empty place holds NoController, which must match no pad.
    if (index == NoController)
        return nullptr;
    for (const GamepadState& pad : pads)
        if (pad.Standard && pad.Index == index)
            return &pad;
    return nullptr;
}

void giveUpPlacesOfGonePads(WebGamepads& pads, const std::vector<GamepadState>& now) {
    // A pad still listed but no longer standard is missed by find as well, so it loses its place
    // too.
    for (const int index : pads.Keys.Places.Ids)
        if (find(now, index) == nullptr)
            leavePlace(pads.Keys, index);
}

// Waiting standard pads take the free places, first listed first.
void fillPlaces(WebGamepads& pads, const std::vector<GamepadState>& now) {
    for (const GamepadState& pad : now) {
        if (placeOf(pads.Keys.Places, NoController) < 0)
            return;
        if (!pad.Standard)
            continue;
        if (const int place = takePlace(pads.Keys, pad.Index); place >= 0) {
            pads.Down[place] = {};
            pads.StickAt[place] = 0;
        }
    }
}

std::array<bool, PadInputCount> buttonsDown(const GamepadState& pad) {
    std::array<bool, PadInputCount> down{};
    // Buttons without a mapped input are skipped; if two buttons map to one input, either of them
    // holds it down.
    for (int i = 0; i < static_cast<int>(pad.Buttons.size()); ++i)
        if (const std::optional<PadInput> input = standardGamepadInput(i); input && pad.Buttons[i])
            down[static_cast<int>(*input)] = true;
    return down;
}

void takeButtons(WebGamepads& pads, int place, const GamepadState& pad, double gameSeconds,
                 std::deque<std::string>& keys) {
    const std::array<bool, PadInputCount> down = buttonsDown(pad);
    for (int i = 0; i < PadInputCount; ++i) {
        bool& was = pads.Down[place][i];
        if (down[i] == was)
            continue;
        // Stored at once, so a button held over several looks is pressed only at the first.
        was = down[i];
        if (was)
            pressInput(pads.Keys, place, static_cast<PadInput>(i), gameSeconds, keys);
        else
            releaseInput(pads.Keys, place, static_cast<PadInput>(i));
    }
}

} // namespace

void takeGamepads(WebGamepads& pads, const std::vector<GamepadState>& now, double gameSeconds,
                  std::deque<std::string>& keys) {
    giveUpPlacesOfGonePads(pads, now);
    fillPlaces(pads, now);
    for (int place = 0; place < 2; ++place) {
        const GamepadState* pad = find(now, pads.Keys.Places.Ids[place]);
        if (pad == nullptr)
            continue;
        takeButtons(pads, place, *pad, gameSeconds, keys);
        moveStick(pads.Keys, place, pads.StickAt[place], pad->StickY, gameSeconds, keys);
    }
    // Runs after the changes of both places, so that repeats go by this look and not the last.
    repeatHeldInputs(pads.Keys, gameSeconds, keys);
}
