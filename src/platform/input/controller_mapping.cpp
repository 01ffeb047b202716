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

using Binding = const std::string* BindingTexts::*;

// The binding an action stands for and the one it falls back on.
struct ActionBinding {
    PadAction Action;
    Binding First;
    Binding Fallback;
};

constexpr ActionBinding ActionBindings[] = {
    {Boss, &BindingTexts::Boss, nullptr},
    {RedUp, &BindingTexts::RedUp, nullptr},
    {RedDown, &BindingTexts::RedDown, nullptr},
    {RedWalk, &BindingTexts::RedWalk, &BindingTexts::RedWalkAlt},
    {RedDrop, &BindingTexts::RedDrop, nullptr},
    {RedRotate, &BindingTexts::RedRotate, nullptr},
    {PurpleUp, &BindingTexts::PurpleUp, nullptr},
    {PurpleDown, &BindingTexts::PurpleDown, nullptr},
    {PurpleWalk, &BindingTexts::PurpleWalk, &BindingTexts::PurpleWalkAlt},
    {PurpleDrop, &BindingTexts::PurpleDrop, nullptr},
    {PurpleRotate, &BindingTexts::PurpleRotate, nullptr},
};

// The binding's text when a key gives it; empty otherwise.
std::string keyIn(const BindingTexts& bindings, Binding binding) {
    const std::string* text = binding == nullptr ? nullptr : bindings.*binding;
    if (text == nullptr || !keys::isKeyValue(*text))
        return {};
    return *text;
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
    for (const ActionBinding& binding : ActionBindings) {
        if (binding.Action != action)
            continue;
        std::string key = keyIn(bindings, binding.First);
        return key.empty() ? keyIn(bindings, binding.Fallback) : key;
    }
    return {};
}

std::optional<PadInput> standardGamepadInput(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(StandardButtons)))
        return std::nullopt;
    return StandardButtons[index];
}
