#pragma once
struct Game;

// The title, then the menu; returns when the player chooses to play.
void showTitle(Game& game);
void runMainMenu(Game& game);
