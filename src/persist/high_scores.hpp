#pragma once
struct Game;

inline constexpr const char* ScoreFileName = "score.txt";

void runHighScores(Game& game);
