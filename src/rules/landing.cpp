/*
 * Both endings put the piece back at its entry, let nextPiece reshape it, and leave it to testFit,
 * which reads the screen, whether play goes on.
 */
#include "rules/landing.hpp"

#include "rules/piece_drawing.hpp"
#include "rules/shapes.hpp"
#include "rules/walls.hpp"

namespace {

constexpr float CrossingPenalty = 40;

} // namespace

bool landPiece(Game& game, Player player, float lastX) {
    Piece& piece = game.Pieces[player];
    // The refused step left x one cell too far and the piece erased.
    piece.x = lastX;
    drawPiece(game, player);
    enterAgain(piece, player);
    game.Score = game.Score + game.Level;
    nextPiece(game, player);
    testFit(game, player);
    if (piece.fits == 0)
        return true;
    // The piece already stands at its entry, so the erasing in scanWalls does not touch the cells
    // just landed.
    scanWalls(game, player);
    return false;
}

bool applyCrossingPenalty(Game& game, Player player) {
    Piece& piece = game.Pieces[player];
    enterAgain(piece, player);
    game.Score = game.Score - CrossingPenalty;
    // A score of 25 would fall to -15 and is held at 0.
    if (game.Score < 0)
        game.Score = 0;
    nextPiece(game, player);
    testFit(game, player);
    return piece.fits == 0;
}
