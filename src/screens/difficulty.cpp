/*
 * Gives the difficulty screen an empty body: it returns at once.
 */
#include "screens/difficulty.hpp"
#include "play/game.hpp"

void runDifficultyScreen(Game&) {}
