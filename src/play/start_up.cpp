#include "play/start_up.hpp"
#include "play/game.hpp"

void runProgram(Game&) {}
void startUp(Game&) {}
