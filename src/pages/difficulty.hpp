#pragma once
struct Game;

// Lets the player choose the level from 0 to 10, Score 0, and puts both pieces at their entry.
void runDifficultyScreen(Game& game);
