/*
 * Defines both playfield operations with empty bodies: calling them changes nothing.
 */
#include "play/playfield.hpp"
#include "play/game.hpp"

void setUpPlayfield(Game&) {}
void placeObstacle(Game&) {}
