#include "platform/input/controller_mapping.hpp"

#include "platform/input/keys.hpp"

namespace {

using enum PadInput;
using enum PadAction;

// Two controllers: each steers its own colour, the d-pad toward the far side walks.
struct OwnColourRow {
    PadInput Input;
    PadAction Red;    // in place 0
    PadAction Purple; // in place 1
};

constexpr OwnColourRow OwnColour[] = {
    {Up, RedUp, PurpleUp},
    {Down, RedDown, PurpleDown},
    {StickUp, RedUp, PurpleUp},
    {StickDown, RedDown, PurpleDown},
    {Right, RedWalk, Nothing},
    {Left, Nothing, PurpleWalk},
    {South, RedRotate, PurpleRotate},
    {East, RedDrop, PurpleDrop},
    {Start, Enter, Enter},
    {Back, Boss, Boss},
};

// One controller, held as the keyboard is: the left hand steers red, the right hand purple, each
// walking toward the middle of the pad and turning with the button at its outer edge.
struct BothColoursRow {
    PadInput Input;
    PadAction Action;
};

// clang-format off
constexpr BothColoursRow BothColours[] = {
    {Up, RedUp},       {North, PurpleUp},
    {Down, RedDown},   {South, PurpleDown},
    {Right, RedWalk},  {West, PurpleWalk},
    {Left, RedRotate}, {East, PurpleRotate},
    {LeftShoulder, RedDrop}, {RightShoulder, PurpleDrop},
    {StickUp, RedUp},  {StickDown, RedDown},
    {Start, Enter},    {Back, Boss},
};
// clang-format on

// The places, in the fixed order of the bindings, of the binding an action stands for and of the
// one it falls back on; -1 for none.
struct BindingPlaces {
    PadAction Action;
    int First;
    int Fallback;
};

constexpr BindingPlaces Places[] = {
    {Boss, 0, -1},        {RedUp, 2, -1},       {RedDown, 3, -1},       {RedWalk, 4, 5},
    {RedDrop, 6, -1},     {RedRotate, 7, -1},   {PurpleUp, 8, -1},      {PurpleDown, 9, -1},
    {PurpleWalk, 10, 11}, {PurpleDrop, 12, -1}, {PurpleRotate, 13, -1},
};

std::string bindingText(const BindingTexts& bindings, int place) {
    if (place < 0 || bindings[place] == nullptr)
        return {};
    return *bindings[place];
}

// The browser's "standard" gamepad, button by button.
// clang-format off
constexpr std::optional<PadInput> StandardButtons[] = {
    South, East, West, North,         // 0 to 3: the face buttons
    LeftShoulder, RightShoulder,      // 4, 5
    std::nullopt, std::nullopt,       // 6, 7: the triggers
    Back, Start,                      // 8, 9
    std::nullopt, std::nullopt,       // 10, 11: the sticks pressed in
    Up, Down, Left, Right,            // 12 to 15: the d-pad
};
// clang-format on

} // namespace

PadAction padAction(PadInput input, int place, int controllers) {
    if (controllers == 1) {
        for (const BothColoursRow& row : BothColours)
            if (row.Input == input)
                return row.Action;
        return Nothing;
    }
    for (const OwnColourRow& row : OwnColour)
        if (row.Input == input)
            return place == 0 ? row.Red : row.Purple;
    return Nothing;
}

bool repeatsWhenHeld(PadAction action) {
    switch (action) {
    case RedUp:
    case RedDown:
    case RedWalk:
    case PurpleUp:
    case PurpleDown:
    case PurpleWalk:
        return true;
    default:
        return false;
    }
}

std::string keyOf(PadAction action, const BindingTexts& bindings) {
    if (action == Enter)
        return std::string(keys::Enter);
    for (const BindingPlaces& places : Places) {
        if (places.Action != action)
            continue;
        std::string key = bindingText(bindings, places.First);
        return key.empty() ? bindingText(bindings, places.Fallback) : key;
    }
    return {};
}

std::optional<PadInput> standardGamepadInput(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(StandardButtons)))
        return std::nullopt;
    return StandardButtons[index];
}
