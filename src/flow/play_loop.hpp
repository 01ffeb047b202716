#pragma once
// The play loop: one key or automatic step an iteration, dispatched to the rules or to a page.
#include <string>
struct Game;

// The play loop; returns when GameState is no longer 2 at the end of an iteration.
void runMainLoop(Game& game);
// One iteration of the play loop.
void playIteration(Game& game);
void showStatusLine(Game& game);
void dispatchKey(Game& game, const std::string& key);
void applySpeedDigit(Game& game, int digit);
