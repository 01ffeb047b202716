/*
 * Defines rotateCells with an empty body: the cells stay as they are.
 */
#include "play/rotation.hpp"
#include "play/game.hpp"

void rotateCells(Game&, Player) {}
