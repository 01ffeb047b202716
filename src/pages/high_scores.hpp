#pragma once
// The top scores: the name asked for, the new line added to the score file, the table shown.
struct Game;

void runHighScores(Game& game);
