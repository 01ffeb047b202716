/*
 * Runs start-up and its menu once, then game after game; a new game begins at the difficulty page,
 * without the title or menu.
 */
#include "flow/start_up.hpp"

#include "flow/main_menu.hpp"
#include "flow/new_game.hpp"
#include "flow/play_loop.hpp"
#include "pages/title.hpp"
#include "rules/game.hpp"

void runProgram(Game& game) {
    startUp(game);
    do {
        runNewGame(game);
        runMainLoop(game);
    } while (game.GameState == NewGameWanted);
}

void startUp(Game& game) {
    game.DelayMax = 7200;
    seedRandom(game, secondsSinceMidnight(game));
    showTitle(game);
    runMainMenu(game);
}
