/*
 * Defines the game-over step with an empty body, so calling it changes nothing.
 */
#include "persist/game_over.hpp"
#include "play/game.hpp"

void runGameOver(Game&) {}
