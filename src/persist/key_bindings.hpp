#pragma once
// The custom input area: the keys changed, saved to and loaded from the keyboard file.
#include <string>

#include "play/bindings.hpp"

struct Game;

inline constexpr const char* KeyboardFileName = "TAMBOREL.CFG";

void setDefaultBindings(Game& game);
void runCustomInputArea(Game& game);
std::string framedKeyWait(Game& game);
void loadKeyboard(Game& game);
void saveKeyboard(Game& game);
void changeKeyboard(Game& game);
