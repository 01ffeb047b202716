#pragma once
#include "play/game.hpp"

float entryX(Player player); // 8 for red, 288 for purple
inline constexpr float EntryY = 80;

void testFit(Game& game, Player player);
void drawPiece(Game& game, Player player);
void erasePiece(Game& game, Player player);
void movePiece(Game& game, Player player, float step);
void walkPiece(Game& game, Player player);
void slidePiece(Game& game, Player player);
void rotatePiece(Game& game, Player player);
