#pragma once
// The moves of a piece: up and down, walking, sliding and turning; never a page.
#include "rules/game.hpp"
#include "rules/piece_drawing.hpp" // entering, fitting and drawing, which the callers use too
void movePiece(Game& game, Player player, float step);
// One cell towards the far side. A piece that cannot go on lands, or past the far side vanishes;
// then the next one enters. True when that next piece is blocked at its entry: the game is over.
[[nodiscard]] bool walkPiece(Game& game, Player player);
// Walks until the piece is back at its entry, or until a next piece is blocked (then true).
[[nodiscard]] bool slidePiece(Game& game, Player player);
void rotatePiece(Game& game, Player player);
