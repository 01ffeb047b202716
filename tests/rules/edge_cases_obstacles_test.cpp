#include "play_fixture.hpp"
#include "rules/pieces.hpp"
#include "rules/walls.hpp"

namespace {

// Every cell of the obstacle zone taken but those of row 19, so that no column of the zone is
// full and few cells are left for an obstacle.
void crowdTheZone(Screen& screen) {
    for (int column = 10; column <= 29; ++column)
        for (int row = 5; row <= 18; ++row)
            fillCell(screen, column, row);
}

} // namespace

TEST(EdgeCasesObstacles, AnObstacleAfterAScanNeverLandsOnThePieceInFlight) {
    // The purple piece has landed and filled column 39; the red piece is in flight in the
    // zone, a 5x5 block over cells 14 to 18, rows 8 to 12. While the scan has both pieces
    // erased, its cells are as free as row 19.
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        PlayGame p;
        Game& g = p.g;
        g.Generator.seed(seed);
        g.Level = 3;
        drawBorderRows(p.s);
        crowdTheZone(p.s);
        fillBox(p.s, 112, 64, 151, 103, 0);
        for (int row = 5; row <= 19; ++row)
            fillCell(p.s, 39, row);
        setShape(g, Red, 4, {});
        for (auto& column : g.Pieces[Red].cells)
            column.fill(2);
        placePiece(g, Red, 112, 64);
        drawPiece(g, Red);
        setShape(g, Purple, 0, {{0, 0}});
        placePiece(g, Purple, entryX(Purple), EntryY);
        scanWalls(g, Purple);
        std::set<Place> obstacles;
        for (const auto& [cell, kind] : fieldCells(p.s))
            if (kind == 'O')
                obstacles.insert(cell);
        ASSERT_EQ(obstacles.size(), 1u) << "seed " << seed;
        const auto [column, row] = *obstacles.begin();
        EXPECT_EQ(row, 19) << "seed " << seed << ": the obstacle is not on a free cell";
        for (int c = 14; c <= 18; ++c)
            for (int r = 8; r <= 12; ++r)
                EXPECT_EQ(cellKind(p.s, c, r), 'R')
                    << "seed " << seed << ", cell " << c << ' ' << r;
    }
}
