#pragma once
// The shapes of the level: one built into a piece's grid; the next piece chosen, with its
// preview below level 6.
#include "rules/game.hpp"

void buildShape(Game& game, Player player, int shape);
void nextPiece(Game& game, Player player);
