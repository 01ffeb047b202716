#pragma once
struct Game;

void setUpPlayfield(Game& game);
void placeObstacle(Game& game);
