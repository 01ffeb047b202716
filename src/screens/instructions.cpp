/*
 * Gives three instruction screens empty bodies: each returns at once.
 */
#include "screens/instructions.hpp"
#include "play/game.hpp"

void showInstructions(Game&) {}
void runKeyTest(Game&) {}
void showWrongAnswer(Game&) {}
