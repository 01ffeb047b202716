#pragma once
// A fresh playfield: borders, the obstacles of the level, and GameState set to playing.
struct Game;

void setUpPlayfield(Game& game);
void placeObstacle(Game& game);
