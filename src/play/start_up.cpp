/*
 * Seeds the random numbers and shows the title once, then repeats difficulty screen and main loop
 * while a new game is wanted.
 */
#include "play/start_up.hpp"

#include "play/game.hpp"
#include "play/main_loop.hpp"
#include "screens/difficulty.hpp"
#include "screens/title.hpp"

void runProgram(Game& game) {
    startUp(game);
    do {
        runDifficultyScreen(game);
        runMainLoop(game);
    } while (game.GameState == NewGameWanted);
}

void startUp(Game& game) {
    game.DelayMax = 7200;
    seedRandom(game, secondsSinceMidnight(game));
    showTitle(game);
}
