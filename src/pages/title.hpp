#pragma once
#include <string>

struct Game;

// The title page: the graphics screen, the default keys, the sweep, the name and the stars;
// Enter ends each of the two parts early.
void showTitle(Game& game);
// The menu page: drawn anew and animated until a key arrives, which it gives.
std::string runMenuPage(Game& game);
