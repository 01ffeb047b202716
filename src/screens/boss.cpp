/*
 * Gives the boss screen an empty body: it returns at once.
 */
#include "screens/boss.hpp"
#include "play/game.hpp"

void runBossScreen(Game&) {}
