/*
 * Declares the shape operations; pieces.cpp calls nextPiece before it tests the fit at the entry.
 */
#pragma once
#include "play/game.hpp"

void buildShape(Game& game, Player player, int shape);
void nextPiece(Game& game, Player player);
