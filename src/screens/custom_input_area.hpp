#pragma once
// The custom input area: its menu, and the keys changed, saved to and loaded from the keyboard
// file.
#include <string>

struct Game;

void runCustomInputArea(Game& game);
// Polls until a key arrives, the frame of the area's pages cycling its colours; gives the key.
std::string framedKeyWait(Game& game);
void loadKeyboard(Game& game);
void saveKeyboard(Game& game);
