#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "platform/input/controller_mapping.hpp"

// The fourteen keys of play and of the pages, in the order of their file, their prompts and
// their summary.
struct KeyBindings {
    std::string bossKey = "b";
    std::string quitKey = "q";
    std::string redUpKey = "t";
    std::string redDownKey = "v";
    std::string redWalkKey = "d";
    std::string redWalkAltKey = "f";
    std::string redDropKey = "c";
    std::string redRotateKey = "r";
    std::string purpleUpKey = "i";
    std::string purpleDownKey = "m";
    std::string purpleWalkKey = "j";
    std::string purpleWalkAltKey = "k";
    std::string purpleDropKey = "n";
    std::string purpleRotateKey = "u";
};

// Every binding back to its default.
inline void setDefaultBindings(KeyBindings& bindings) {
    bindings = KeyBindings{};
}

// The bindings in the order of their file, their prompts and their summary.
inline constexpr std::array<std::string KeyBindings::*, 14> BindingOrder = {
    &KeyBindings::bossKey,       &KeyBindings::quitKey,         &KeyBindings::redUpKey,
    &KeyBindings::redDownKey,    &KeyBindings::redWalkKey,      &KeyBindings::redWalkAltKey,
    &KeyBindings::redDropKey,    &KeyBindings::redRotateKey,    &KeyBindings::purpleUpKey,
    &KeyBindings::purpleDownKey, &KeyBindings::purpleWalkKey,   &KeyBindings::purpleWalkAltKey,
    &KeyBindings::purpleDropKey, &KeyBindings::purpleRotateKey,
};

// Where the texts of the bindings a controller can stand for live: whoever holds these reads
// every later change of a binding.
inline BindingTexts bindingTexts(const KeyBindings& bindings) {
    return {
        .Boss = &bindings.bossKey,
        .RedUp = &bindings.redUpKey,
        .RedDown = &bindings.redDownKey,
        .RedWalk = &bindings.redWalkKey,
        .RedWalkAlt = &bindings.redWalkAltKey,
        .RedDrop = &bindings.redDropKey,
        .RedRotate = &bindings.redRotateKey,
        .PurpleUp = &bindings.purpleUpKey,
        .PurpleDown = &bindings.purpleDownKey,
        .PurpleWalk = &bindings.purpleWalkKey,
        .PurpleWalkAlt = &bindings.purpleWalkAltKey,
        .PurpleDrop = &bindings.purpleDropKey,
        .PurpleRotate = &bindings.purpleRotateKey,
    };
}
