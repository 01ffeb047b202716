#pragma once
#include <array>
#include <string>

struct Game;

// The fourteen keys, in the order of their file, their prompts and their summary.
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

inline constexpr const char* KeyboardFileName = "TAMBOREL.CFG";

void setDefaultBindings(Game& game);
void runCustomInputArea(Game& game);
std::string framedKeyWait(Game& game);
void loadKeyboard(Game& game);
void saveKeyboard(Game& game);
void changeKeyboard(Game& game);
