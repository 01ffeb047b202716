#pragma once
// The wait of the custom input area's pages and of changing the keyboard.
#include <string>

struct Game;

// Polls until a key arrives, the frame of the area's pages cycling its colours; gives the key.
std::string framedKeyWait(Game& game);
