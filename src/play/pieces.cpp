#include "play/pieces.hpp"
#include "play/game.hpp"

void testFit(Game&, Player) {}
void drawPiece(Game&, Player) {}
void erasePiece(Game&, Player) {}
void movePiece(Game&, Player, float) {}
void walkPiece(Game&, Player) {}
void slidePiece(Game&, Player) {}
void rotatePiece(Game&, Player) {}
float entryX(Player player) { return static_cast<float>(player) * 280 + 8; }
