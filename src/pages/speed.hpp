#pragma once
// The speed page: sets Delay; its Enter sets up the playfield.
struct Game;

void runSpeedScreen(Game& game);
