/*
 * Defines both shape operations with empty bodies: the piece keeps its cells.
 */
#include "play/shapes.hpp"
#include "play/game.hpp"

void buildShape(Game&, Player, int) {}
void nextPiece(Game&, Player) {}
