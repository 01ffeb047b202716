#pragma once
#include <string>

struct Game;

// The menu page: drawn anew and animated until a key arrives, which it gives.
std::string runMenuPage(Game& game);
