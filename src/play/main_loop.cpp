/*
 * Each function here returns at once and leaves the game unchanged.
 */
#include "play/main_loop.hpp"
#include "play/game.hpp"

void runMainLoop(Game&) {}
void playIteration(Game&) {}
void showStatusLine(Game&) {}
void dispatchKey(Game&, const std::string&) {}
void applySpeedDigit(Game&, int) {}
