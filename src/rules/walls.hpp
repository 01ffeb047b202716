#pragma once
// The wall scan after a landing: every full column removed, the cells on the landing side moved
// in, points given and, from level 3, an obstacle placed.
#include "rules/game.hpp"

void scanWalls(Game& game, Player player);
void removeColumn(Game& game, int column, Player player);
void addWallScore(Game& game);
