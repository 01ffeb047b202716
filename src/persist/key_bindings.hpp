#pragma once
// The custom input area: the keys changed, saved to and loaded from the keyboard file.
#include <array>
#include <string>

#include "play/bindings.hpp"

struct Game;

// The bindings in the order of their file, their prompts and their summary.
inline constexpr std::array<std::string KeyBindings::*, 14> BindingOrder = {
    &KeyBindings::bossKey,       &KeyBindings::quitKey,         &KeyBindings::redUpKey,
    &KeyBindings::redDownKey,    &KeyBindings::redWalkKey,      &KeyBindings::redWalkAltKey,
    &KeyBindings::redDropKey,    &KeyBindings::redRotateKey,    &KeyBindings::purpleUpKey,
    &KeyBindings::purpleDownKey, &KeyBindings::purpleWalkKey,   &KeyBindings::purpleWalkAltKey,
    &KeyBindings::purpleDropKey, &KeyBindings::purpleRotateKey,
};

inline constexpr const char* KeyboardFileName = "TAMBOREL.CFG";

void setDefaultBindings(Game& game);
void runCustomInputArea(Game& game);
std::string framedKeyWait(Game& game);
void loadKeyboard(Game& game);
void saveKeyboard(Game& game);
void changeKeyboard(Game& game);
