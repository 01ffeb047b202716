#pragma once
// The end of a game: the top scores, then "Play again?" sets GameState to a new game or quit.
struct Game;

void runGameOver(Game& game);
