/*
 * Defines the three wall operations with empty bodies: board and score stay unchanged.
 */
#include "play/walls.hpp"
#include "play/game.hpp"

void scanWalls(Game&, Player) {}
void removeColumn(Game&, int, Player) {}
void addWallScore(Game&) {}
