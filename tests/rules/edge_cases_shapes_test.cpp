#include "play_fixture.hpp"
#include "rules/pieces.hpp"
#include "rules/shapes.hpp"
#include "rules/walls.hpp"
#include "support/draws.hpp"

namespace {

// The filled cells of shapes 0 to 8, as the shape table lists them.
const std::set<Place> TableShapes[] = {
    {{0, 0}, {0, 1}, {1, 1}},
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
    {{1, 0}, {0, 1}, {1, 1}, {1, 2}},
    {{1, 0}, {1, 1}, {1, 2}, {1, 3}},
    {{1, 0}, {1, 1}, {2, 1}, {2, 2}},
    {{0, 0}, {1, 0}, {1, 1}, {1, 2}},
    {{1, 0}, {2, 0}, {1, 1}, {1, 2}},
    {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}},
    {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}},
};

} // namespace

TEST(EdgeCasesShapes, RandomDesignsArriveThroughNextPieceOnLevelsNineAndTen) {
    for (const float level : {9.0f, 10.0f}) {
        PlayGame p;
        Game& g = p.g;
        g.Level = level;
        placePiece(g, Purple, entryX(Purple), EntryY);
        Draws draws;
        std::set<int> randomShapesSeen;
        for (int k = 0; k < 200; ++k) {
            const int shape = draws.below(static_cast<int>(level) + 1);
            std::set<Place> expected;
            if (shape >= 9) {
                // The cells are drawn after the shape: column, then row, one cell after another.
                const int n = shape == 9 ? 3 : 4;
                for (int cell = 0; cell < n; ++cell) {
                    const int i = draws.below(n);
                    expected.insert({i, draws.below(n)});
                }
                randomShapesSeen.insert(shape);
            } else {
                expected = TableShapes[shape];
            }
            nextPiece(g, Purple);
            ASSERT_EQ(filledPlaces(g.Pieces[Purple]), expected) << "level " << level << ", " << k;
            if (shape >= 9) {
                EXPECT_EQ(g.Pieces[Purple].size, shape - 7);
            }
        }
        EXPECT_EQ(randomShapesSeen.size(), level == 9 ? 1u : 2u) << level;
        EXPECT_EQ(randomUnit(g), draws.next()) << "no other value drawn";
    }
}

// A red landing on level 3 that removes a column: every random value it draws, in order.
TEST(EdgeCasesShapes, ALandingDrawsItsRandomValuesInAFixedOrder) {
    PlayGame p;
    Game& g = p.g;
    Screen& s = p.s;
    g.Level = 3;
    drawBorderRows(s);
    for (int row = 5; row <= 19; ++row)
        if (row != 12)
            fillCell(s, 19, row);
    fillCell(s, 20, 12);
    // Red: two cells, (18, 12) and (19, 12), walking against (20, 12); purple in flight at
    // (30, 6). The red piece that enters next is shape 1, the square.
    setShape(g, Red, 1, {{0, 0}, {1, 0}});
    placePiece(g, Red, 144, 96);
    g.Pieces[Red].nextShape = 1;
    setShape(g, Purple, 0, {{0, 0}});
    placePiece(g, Purple, 240, 48);
    drawPiece(g, Red);
    drawPiece(g, Purple);

    Draws draws;
    for (int k = 0; k < 3; ++k)
        draws.next();                        // the first drawings above
    const int landed = draws.colour();       // the piece drawn where it stood: (18, 12), then
    draws.colour();                          // (19, 12), which goes with its column
    const int previewShape = draws.below(4); // nextPiece: the shape, then
    std::vector<int> preview;                // the preview's colours
    for (std::size_t k = 0; k < TableShapes[previewShape].size(); ++k)
        preview.push_back(draws.colour());
    std::vector<int> entered; // the scan draws the new red piece, then the purple one
    for (int k = 0; k < 4; ++k)
        entered.push_back(draws.colour());
    const int purple = draws.colour();
    const int obstacleRow = draws.below(15) + 5; // and one obstacle: row, then column
    const int obstacleColumn = draws.below(20) + 10;

    EXPECT_FALSE(walkPiece(g, Red));

    EXPECT_EQ(g.Score, 3 + 1); // the landing on level 3, and a column at the slowest speed
    EXPECT_EQ(cellCentre(s, 19, 12), landed); // (18, 12) moved into the gap; (19, 12) went
    EXPECT_EQ(g.Pieces[Red].nextShape, previewShape);
    std::size_t k = 0;
    for (const auto& [i, j] : TableShapes[previewShape]) // column by column
        EXPECT_EQ(pixel(s, 100 + 8 * i + 4, 8 * j + 4), preview[k++]) << i << ' ' << j;
    const Place square[] = {{1, 10}, {1, 11}, {2, 10}, {2, 11}}; // column by column
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(cellCentre(s, square[n].first, square[n].second), entered[n]) << n;
    EXPECT_EQ(cellCentre(s, 30, 6), purple);
    ASSERT_EQ(cellKind(s, obstacleColumn, obstacleRow), 'O')
        << "the first try's cell, " << obstacleColumn << ' ' << obstacleRow << ", is free";
    EXPECT_EQ(randomUnit(g), draws.next()) << "no other value drawn";
}
