#pragma once
// The boss page: the game hidden behind a letter until Enter, then the playfield rebuilt.
struct Game;

void runBossScreen(Game& game);
