#pragma once
#include <array>
#include <cstddef>
#include <string>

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

// Where the texts of the fourteen bindings live, in their fixed order: whoever holds these reads
// every later change of a binding.
inline std::array<const std::string*, 14> bindingTexts(const KeyBindings& bindings) {
    std::array<const std::string*, 14> texts{};
    for (std::size_t i = 0; i < BindingOrder.size(); ++i)
        texts[i] = &(bindings.*BindingOrder[i]);
    return texts;
}
