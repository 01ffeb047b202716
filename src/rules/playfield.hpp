#pragma once
// A fresh playfield: borders, the obstacles of the level, and GameState set to playing.
struct Game;

void setUpPlayfield(Game& game);
// Play as the difficulty and speed screens leave it, for runs that skip those pages (tests,
// benchmarks): score 0, the level given, the slowest speed, both pieces at their entries and a
// fresh playfield.
void setUpPlayAt(Game& game, int level);
void placeObstacle(Game& game);
