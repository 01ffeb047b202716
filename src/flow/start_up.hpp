#pragma once
struct Game;

// The whole program: start-up, title and menu, then games until the player quits.
void runProgram(Game& game);
// DelayMax, the random seed from the clock, then the title and the menu; returns when the
// player chooses to play.
void startUp(Game& game);
