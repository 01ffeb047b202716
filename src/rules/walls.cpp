/*
 * Finds full columns by the colour at their cell centres and closes each gap by shifting the cells
 * on the landing player's side by one. Both pieces are off the screen during the scan, so they
 * neither complete a wall nor get shifted with it.
 */
#include "rules/walls.hpp"

#include <cmath>

#include "platform/screen/screen.hpp"
#include "rules/piece_drawing.hpp"
#include "rules/playfield.hpp"

namespace {

constexpr int FirstColumn = 0;
constexpr int LastColumn = 39;
constexpr int TopRow = 5;
constexpr int BottomRow = 19;

bool occupied(Game& game, int column, int row) {
    return pixelAt(game, 8 * column + 4, 8 * row + 4) != 0;
}

// Row of the first empty cell from the top, or one past the bottom row when the column is full.
int firstEmptyRow(Game& game, int column) {
    int row = TopRow;
    while (row <= BottomRow && occupied(game, column, row))
        ++row;
    return row;
}

// Moves cell (from, row) into cell (to, row), which is clear, and clears it.
void moveCell(Game& game, int from, int to, int row) {
    const Block block = saveBlock(game, 8 * from, 8 * row, 8 * from + 7, 8 * row + 7);
    restoreBlock(game, 8 * to, 8 * row, block);
    fillBox(game, 8 * from, 8 * row, 8 * from + 7, 8 * row + 7, 0);
}

} // namespace

void scanWalls(Game& game, Player player) {
    erasePiece(game, Red);
    erasePiece(game, Purple);
    int column = FirstColumn;
    while (column <= LastColumn) {
        // After a removal the same column is tested again, because a neighbour has moved into it
        // and may be full too. Each removal leaves an empty column at the edge, so this comes to
        // an end.
        if (firstEmptyRow(game, column) > BottomRow) {
            game.wallRemoved = 1;
            removeColumn(game, column, player);
            addWallScore(game);
        } else {
            ++column;
        }
    }
    drawPiece(game, Red);
    drawPiece(game, Purple);
    // One scan places at most one obstacle, however many columns went. The pieces are drawn by
    // then, so it cannot take a cell they fill.
    if (game.wallRemoved == 1) {
        game.wallRemoved = 0;
        if (game.Level >= 3)
            placeObstacle(game);
    }
}

void removeColumn(Game& game, int column, Player player) {
    fillBox(game, 8 * column, 8 * TopRow, 8 * column + 7, 8 * BottomRow + 7, 0);
    if (player == Red) {
        // The nearest column moves first, into the space just cleared. With column 12 gone, 11
        // moves to 12, then 10 to 11, and so on until column 0 is empty.
        for (int k = column - 1; k >= FirstColumn; --k)
            for (int row = TopRow; row <= BottomRow; ++row)
                moveCell(game, k, k + 1, row);
    } else {
        for (int k = column + 1; k <= LastColumn; ++k)
            for (int row = TopRow; row <= BottomRow; ++row)
                moveCell(game, k, k - 1, row);
    }
}

void addWallScore(Game& game) {
    // At the slowest delay, 7200, a wall gives 1 point. At delay 5000 and level 3, 2200 / 400
    // rounds down to 5, which gives 1 + 5 * 3 = 16.
    game.Score = game.Score + 1 + std::floor((7200 - game.Delay) / 400) * game.Level;
}
