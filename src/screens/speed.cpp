/*
 * Gives the speed screen an empty body: it returns at once.
 */
#include "screens/speed.hpp"
#include "play/game.hpp"

void runSpeedScreen(Game&) {}
