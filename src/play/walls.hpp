/*
 * Declares the wall operations; a landing calls scanWalls only when the next piece fits.
 */
#pragma once
#include "play/game.hpp"

void scanWalls(Game& game, Player player);
void removeColumn(Game& game, int column, Player player);
void addWallScore(Game& game);
