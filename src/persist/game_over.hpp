/*
 * Declares the game-over step; the forward declaration is enough for a reference.
 */
#pragma once
struct Game;

void runGameOver(Game& game);
