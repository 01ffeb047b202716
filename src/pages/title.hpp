#pragma once

struct Game;

// The title page: the graphics screen, the default keys, the sweep, the name and the stars;
// Enter ends each of the two parts early.
void showTitle(Game& game);
