#include "rules/rotation.hpp"

// A quarter turn counter-clockwise on the screen: the value at (a, b) goes to (b, n - a).
void rotateCells(Game& game, Player player) {
    Piece& piece = game.Pieces[player];
    const int n = piece.size;
    CellGrid scratch{};
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            scratch[i][j] = piece.cells[i][j];
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            piece.cells[i][j] = scratch[n - j][i];
}
