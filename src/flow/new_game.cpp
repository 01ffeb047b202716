/*
 * Runs the difficulty page to its end before the speed page.
 */
#include "flow/new_game.hpp"

#include "pages/difficulty.hpp"
#include "pages/speed.hpp"

void runNewGame(Game& game) {
    runDifficultyScreen(game);
    runSpeedScreen(game);
}
