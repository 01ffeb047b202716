#pragma once
// A piece on the board: its entry, whether it fits where it stands, and its cells drawn and
// erased. What the pieces' moves, the landing, the shapes and the wall scan all draw with.
#include "rules/game.hpp"

float entryX(Player player); // 8 for red, 288 for purple
inline constexpr float EntryY = 80;
// Puts the piece at its colour's entry position; its shape is left as it is.
void enterAgain(Piece& piece, Player player);

void testFit(Game& game, Player player);
void drawPiece(Game& game, Player player);
void erasePiece(Game& game, Player player);
