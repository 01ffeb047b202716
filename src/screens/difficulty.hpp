#pragma once
struct Game;

// The new-game sequence: difficulty, then speed, then the playfield.
void runDifficultyScreen(Game& game);
