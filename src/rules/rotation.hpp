#pragma once
// Turning a piece's grid a quarter; the screen is not touched.
#include "rules/game.hpp"

void rotateCells(Game& game, Player player);
