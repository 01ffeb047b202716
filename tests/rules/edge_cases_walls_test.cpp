#include "play_fixture.hpp"
#include "rules/pieces.hpp"

// A single-cell piece lands against a block and fills the last gap of its column; the column
// goes, and blocks beside the landing player's entry move in under its new piece (shape 0, the
// first shape below level 6), which is drawn over them.
TEST(EdgeCasesWalls, TheNewPieceIsDrawnOverBlocksMovedUnderItsEntry) {
    struct Case {
        Player landing;
        int column;                  // where the piece lands, completing this column
        int wall;                    // the column of the block it lands against
        std::vector<Place> beside;   // blocks beside the entry, before the removal
        std::vector<Place> newPiece; // the cells of the new piece at the entry
    };
    const Case cases[] = {
        // (0, 10) and (0, 11) move under (1, 10) and (1, 11).
        {Red, 4, 5, {{0, 10}, {0, 11}}, {{1, 10}, {1, 11}, {2, 11}}},
        // (37, 10) and (38, 11) move under (36, 10) and (37, 11).
        {Purple, 35, 34, {{37, 10}, {38, 11}}, {{36, 10}, {36, 11}, {37, 11}}},
    };
    for (const Case& c : cases) {
        PlayGame p;
        Game& g = p.g;
        drawBorderRows(p.s);
        for (int row = 5; row <= 19; ++row)
            if (row != 10)
                fillCell(p.s, c.column, row);
        fillCell(p.s, c.wall, 10);
        for (const auto& [column, row] : c.beside)
            fillCell(p.s, column, row);
        const Player other = 1 - c.landing;
        setShape(g, other, 0, {{0, 0}});
        placePiece(g, other, 160, 48); // in flight, away from everything
        drawPiece(g, other);
        setShape(g, c.landing, 0, {{0, 0}});
        placePiece(g, c.landing, 8 * c.column, 80);
        drawPiece(g, c.landing);
        EXPECT_FALSE(walkPiece(g, c.landing));

        ASSERT_EQ(g.Score, 1) << "one column removed, by player " << c.landing;
        for (const auto& [column, row] : c.newPiece) {
            const int x = 8 * column, y = 8 * row;
            for (int k = 0; k < 8; ++k) { // the whole frame, over the moved block
                EXPECT_EQ(pixel(p.s, x + k, y), 4 + c.landing) << column << ' ' << row;
                EXPECT_EQ(pixel(p.s, x + 7, y + k), 4 + c.landing) << column << ' ' << row;
            }
            EXPECT_NE(cellCentre(p.s, column, row), 2) << column << ' ' << row;
        }
        // The blocks did move there: the cells they left are empty.
        for (const auto& [column, row] : c.beside)
            EXPECT_EQ(cellKind(p.s, column, row), '.') << column << ' ' << row;
    }
}
