/*
 * Declares the boss screen, needing only the name of Game.
 */
#pragma once
struct Game;

void runBossScreen(Game& game);
