#pragma once
// The colour counter of the animated menu pages.
struct Game;

// Steps the colour counter of the animated menu pages: on by one, past 255 back to 0, and
// never onto 7, the frames' colour, nor 248, whose mirror 255 - 248 is 7.
void stepCycleHue(Game& game);
