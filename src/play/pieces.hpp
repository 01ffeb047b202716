#pragma once
// The rules of a piece: entering, fitting, moving, walking, landing and turning; never a page.
#include "play/game.hpp"

float entryX(Player player); // 8 for red, 288 for purple
inline constexpr float EntryY = 80;
// Puts the piece at its colour's entry position; its shape is left as it is.
void enterAgain(Piece& piece, Player player);

void testFit(Game& game, Player player);
void drawPiece(Game& game, Player player);
void erasePiece(Game& game, Player player);
void movePiece(Game& game, Player player, float step);
// One cell towards the far side. A piece that cannot go on lands, or past the far side vanishes;
// then the next one enters. True when that next piece is blocked at its entry: the game is over.
[[nodiscard]] bool walkPiece(Game& game, Player player);
// Walks until the piece is back at its entry, or until a next piece is blocked (then true).
[[nodiscard]] bool slidePiece(Game& game, Player player);
void rotatePiece(Game& game, Player player);
