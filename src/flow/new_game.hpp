#pragma once
struct Game;

// A new game: the difficulty page, then the speed page, whose Enter sets up the playfield.
void runNewGame(Game& game);
