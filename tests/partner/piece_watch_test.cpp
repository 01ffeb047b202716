// Telling the piece in play from the landed blocks by what the screen redraws, on cells drawn by
// hand on a headless screen.
#include <gtest/gtest.h>

#include <vector>

#include "around/partner/piece_watch.hpp"

namespace {

struct DrawnCell {
    int Column, Row, Centre;
};

// Red cells framed as the game draws them, each with its own centre colour.
void drawRed(Screen& screen, const std::vector<DrawnCell>& cells) {
    for (const DrawnCell& cell : cells) {
        const int x = 8 * cell.Column, y = 8 * cell.Row;
        fillBox(screen, x, y, x + 7, y + 7, 0);
        drawBox(screen, x, y, x + 7, y + 7, 4 + Red);
        fillBox(screen, x + 2, y + 2, x + 5, y + 5, cell.Centre);
    }
}

void eraseCell(Screen& screen, int column, int row) {
    fillBox(screen, 8 * column, 8 * row, 8 * column + 7, 8 * row + 7, 0);
}

PieceCells cellsAt(const std::vector<CellPlace>& places) {
    PieceCells cells;
    EXPECT_TRUE(cellsOf(places, cells));
    return cells;
}

TEST(PieceWatch, ACellRedrawnInTheColourItHadIsStillThePieces) {
    Screen screen;
    PieceWatch red;
    // A block landed long ago beside where the piece will turn, which stays out of it.
    drawRed(screen, {{5, 11, 90}});
    watch(red, screen, Red, 0);
    // The corner piece walks in: a cell over two.
    drawRed(screen, {{3, 10, 11}, {3, 11, 12}, {4, 11, 13}});
    watch(red, screen, Red, 3.0);
    ASSERT_TRUE(red.Piece);
    EXPECT_EQ(*red.Piece, cellsAt({{3, 10}, {3, 11}, {4, 11}}));

    // A turn: two cells over one. (3, 10) is drawn again and by chance keeps its colour.
    eraseCell(screen, 3, 11);
    drawRed(screen, {{3, 10, 11}, {4, 10, 21}, {4, 11, 22}});
    watch(red, screen, Red, 3.3);
    ASSERT_TRUE(red.Piece);
    EXPECT_EQ(*red.Piece, cellsAt({{3, 10}, {4, 10}, {4, 11}}));
}

} // namespace
