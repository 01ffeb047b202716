#pragma once
// The top scores: the name asked for, the score file read, extended, written and shown.
struct Game;

void runHighScores(Game& game);
