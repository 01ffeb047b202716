#pragma once
// Changing the keyboard: each of the fourteen keys asked for in turn, then the summary.
struct Game;

void changeKeyboard(Game& game);
