#pragma once
// The custom input area: its menu, and the keys changed, saved to and loaded from the keyboard
// file.
struct Game;

void runCustomInputArea(Game& game);
void loadKeyboard(Game& game);
void saveKeyboard(Game& game);
