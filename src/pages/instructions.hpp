#pragma once
// The instructions and the key test; they end on the graphics screen.
struct Game;

void showInstructions(Game& game);
void runKeyTest(Game& game);
void showWrongAnswer(Game& game);
