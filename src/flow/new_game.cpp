/*
 * Runs the two set-up pages one after the other.
 */
#include "flow/new_game.hpp"

#include "screens/difficulty.hpp"
#include "screens/speed.hpp"

void runNewGame(Game& game) {
    runDifficultyScreen(game);
    runSpeedScreen(game);
}
