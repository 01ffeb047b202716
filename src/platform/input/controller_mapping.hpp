#pragma once
#include <optional>
#include <string>

// The inputs of a game controller, named by where they sit on the pad, whatever its make.
enum class PadInput {
    Up, // the d-pad
    Down,
    Left,
    Right,
    StickUp, // the left stick pushed up or down
    StickDown,
    South, // the four face buttons by compass point
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    Start,
    Back,
};
inline constexpr int PadInputCount = static_cast<int>(PadInput::Back) + 1;

// What an input stands for: Enter, or one of the key bindings.
enum class PadAction {
    Nothing,
    Enter,
    Boss,
    RedUp,
    RedDown,
    RedWalk,
    RedDrop,
    RedRotate,
    PurpleUp,
    PurpleDown,
    PurpleWalk,
    PurpleDrop,
    PurpleRotate,
};

// The game's key bindings the inputs can stand for, each the game's own text, read when a
// controller needs it, so that a changed binding counts at once. Null where none is given.
struct BindingTexts {
    const std::string* Boss = nullptr;
    const std::string* RedUp = nullptr;
    const std::string* RedDown = nullptr;
    const std::string* RedWalk = nullptr;
    const std::string* RedWalkAlt = nullptr;
    const std::string* RedDrop = nullptr;
    const std::string* RedRotate = nullptr;
    const std::string* PurpleUp = nullptr;
    const std::string* PurpleDown = nullptr;
    const std::string* PurpleWalk = nullptr;
    const std::string* PurpleWalkAlt = nullptr;
    const std::string* PurpleDrop = nullptr;
    const std::string* PurpleRotate = nullptr;
};

// With two controllers, the one in place 0 steers red and the one in place 1 purple; a single
// controller steers both colours, one hand each.
PadAction padAction(PadInput input, int place, int controllers);
// Moves up, down and toward the far side repeat while held, as a held key does.
bool repeatsWhenHeld(PadAction action);
// The key value an action puts into the key queue: Enter, or the binding's current text when a
// key could give it (walking falls back on the alternate walk binding when the first is none
// that a key gives). Empty when there is none: a binding no key gives is never typed.
std::string keyOf(PadAction action, const BindingTexts& bindings);
// Button `index` of the browser Gamepad API's "standard" layout; none for the triggers, the stick
// buttons, the guide button and any other.
std::optional<PadInput> standardGamepadInput(int index);
