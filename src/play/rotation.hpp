/*
 * Declares the turn that rotatePiece makes once, and three times more when the piece does not fit.
 */
#pragma once
#include "play/game.hpp"

void rotateCells(Game& game, Player player);
