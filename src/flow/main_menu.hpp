#pragma once
struct Game;

// The menu, again after the instructions or the custom input area; returns on a clear screen
// when the player chooses to play.
void runMainMenu(Game& game);
