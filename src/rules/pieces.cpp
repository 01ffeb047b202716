/*
 * Each move erases the piece, changes it and tests it against the screen. A blocked shift or turn
 * is undone and the piece drawn again, while a blocked walk lands it. The landing code's answer,
 * true when the next piece cannot enter, passes up through walkPiece and slidePiece.
 */
#include "rules/pieces.hpp"

#include "rules/landing.hpp"
#include "rules/rotation.hpp"

namespace {

constexpr float CellSize = 8;
constexpr float RedLastX = 288;   // a red piece walking past this has crossed the field
constexpr float PurpleFirstX = 8; // and a purple piece walking below this

// Walking direction: red to the right, purple to the left.
float walkStep(Player player) {
    return player == Red ? CellSize : -CellSize;
}

// The limits themselves are still on the field: red at 288 has not crossed, but its next step to
// 296 has.
bool hasCrossed(const Piece& piece, Player player) {
    return player == Purple ? piece.x < PurpleFirstX : piece.x > RedLastX;
}

} // namespace

void movePiece(Game& game, Player player, float step) {
    Piece& piece = game.Pieces[player];
    const float lastY = piece.y;
    erasePiece(game, player);
    piece.y = piece.y + step;
    testFit(game, player);
    if (piece.fits == 0)
        piece.y = lastY;
    drawPiece(game, player);
}

bool walkPiece(Game& game, Player player) {
    Piece& piece = game.Pieces[player];
    const float lastX = piece.x;
    erasePiece(game, player);
    piece.x = piece.x + walkStep(player);
    testFit(game, player);
    // A blocked step is settled before crossing is looked at, so a piece stopped at the edge lands
    // without a penalty.
    if (piece.fits == 0)
        return landPiece(game, player, lastX);
    if (hasCrossed(piece, player))
        return applyCrossingPenalty(game, player);
    drawPiece(game, player);
    return false;
}

bool slidePiece(Game& game, Player player) {
    // Landing and crossing both reset x to the entry, which ends the loop; a piece still at its
    // entry does not slide at all. The exact comparison works while x moves in whole steps of 8.
    while (game.Pieces[player].x != entryX(player))
        if (walkPiece(game, player))
            return true;
    return false;
}

void rotatePiece(Game& game, Player player) {
    erasePiece(game, player);
    rotateCells(game, player);
    testFit(game, player);
    // Four quarter turns make a full one, so three more bring back the old shape.
    if (game.Pieces[player].fits == 0)
        for (int turn = 0; turn < 3; ++turn)
            rotateCells(game, player);
    drawPiece(game, player);
}
