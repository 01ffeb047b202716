/*
 * Declares the speed screen, needing only the name of Game.
 */
#pragma once
struct Game;

void runSpeedScreen(Game& game);
