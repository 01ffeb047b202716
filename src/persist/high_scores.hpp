#pragma once
// The top scores: the name asked for, the score file read, extended, written and shown.
struct Game;

inline constexpr const char* ScoreFileName = "score.txt";

void runHighScores(Game& game);
