/*
 * Declares the instruction screens, needing only the name of Game.
 */
#pragma once
struct Game;

void showInstructions(Game& game);
void runKeyTest(Game& game);
void showWrongAnswer(Game& game);
