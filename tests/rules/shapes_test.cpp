/*
 * Checks how piece shapes are built, chosen and previewed. Expected shapes are text pictures that
 * placesOf turns into sets of cells, to be compared with the piece's grid or with what
 * placesOnScreen reads back from the preview. Where the choice is random, a Draws object replays
 * the game's sequence, so a test has to draw the same values in the same order as the code it
 * checks.
 */
#include "play_fixture.hpp"
#include "rules/pieces.hpp"
#include "rules/shapes.hpp"
#include "support/draws.hpp"

namespace {

struct ShapeCase {
    int shape;
    int size;
    const char* picture; // rows from the top, separated by " / "; X filled
};

// The tests index this table by shape number, so a row's position has to equal its shape field.
const ShapeCase ShapeCases[] = {
    {0, 1, "X. / XX"},
    {1, 1, "XX / XX"},
    {2, 2, ".X. / XX. / .X."},
    {3, 3, ".X.. / .X.. / .X.. / .X.."},
    {4, 3, ".X.. / .XX. / ..X. / ...."},
    {5, 2, "XX. / .X. / .X."},
    {6, 2, ".XX / .X. / .X."},
    {7, 2, ".X. / XXX / .X."},
    {8, 2, "X.. / XXX / X.."},
};

// For "X. / XX" the first X gives (0, 0); the separator at position 2 starts row 1, and the two X
// after it give (0, 1) and (1, 1).
std::set<Place> placesOf(std::string_view picture) {
    std::set<Place> places;
    int i = 0, j = 0;
    for (std::size_t k = 0; k < picture.size(); ++k) {
        if (picture.substr(k, 3) == " / ") {
            ++j;
            i = 0;
            k += 2;
            continue;
        }
        if (picture[k] == 'X')
            places.insert({i, j});
        ++i;
    }
    return places;
}

// The grid of a piece as a picture in the form of the table above.
std::set<Place> placesOnScreen(const Screen& screen, int column, int row, int size) {
    // A centre of any colour other than 0 counts as filled, so both players' previews can be read
    // the same way.
    std::set<Place> places;
    for (int i = 0; i <= size; ++i)
        for (int j = 0; j <= size; ++j)
            if (cellCentre(screen, column + i, row + j) != 0)
                places.insert({i, j});
    return places;
}

// A generator in the same state as the test game's, to know which values come next.
using Shapes = PlayTest;

} // namespace

TEST_F(Shapes, TableShapesFillTheirCellsAndClearTheRest) {
    for (const ShapeCase& c : ShapeCases) {
        Piece& piece = g.Pieces[Purple];
        // Start from 7, which is neither 0 nor 2, so that a cell buildShape leaves unwritten is
        // noticed.
        for (auto& column : piece.cells)
            column.fill(7);
        buildShape(g, Purple, c.shape);
        EXPECT_EQ(piece.size, c.size) << c.shape;
        EXPECT_EQ(filledPlaces(piece), placesOf(c.picture)) << c.shape;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                EXPECT_TRUE(piece.cells[i][j] == 0 || piece.cells[i][j] == 2) << c.shape;
    }
    EXPECT_TRUE(std::all_of(s.Pixels.begin(), s.Pixels.end(), [](auto p) { return p == 0; }));
}

TEST_F(Shapes, RandomDesignsDrawColumnBeforeRowForEachCell) {
    Draws draws;
    // Shape 9 places three cells in a 3 by 3 square, shape 10 four cells in 4 by 4. The second 9
    // shows that the sequence runs on from build to build.
    for (const auto& [shape, size, count] : {std::tuple{9, 2, 3}, {10, 3, 4}, {9, 2, 3}}) {
        std::set<Place> expected;
        for (int k = 0; k < count; ++k) {
            // Separate statements fix the order of the two draws; as arguments of one function
            // call it would be unspecified. A repeated place merges in the set, so there can be
            // fewer cells than draws.
            const int i = draws.below(size + 1);
            const int j = draws.below(size + 1);
            expected.insert({i, j});
        }
        buildShape(g, Red, shape);
        EXPECT_EQ(g.Pieces[Red].size, size);
        EXPECT_EQ(filledPlaces(g.Pieces[Red]), expected) << shape;
    }
    EXPECT_EQ(randomUnit(g), draws.next()); // no value drawn beyond the cells
}

TEST_F(Shapes, RandomDesignsChangeAndStayInsideTheirSquare) {
    std::set<std::set<Place>> designs;
    for (int build = 0; build < 200; ++build) {
        const int shape = 9 + build % 2, n = shape == 9 ? 3 : 4;
        buildShape(g, Red, shape);
        const auto places = filledPlaces(g.Pieces[Red]);
        EXPECT_GE(places.size(), 1u);
        EXPECT_LE(places.size(), static_cast<std::size_t>(n));
        for (const auto& [i, j] : places) {
            EXPECT_LT(i, n);
            EXPECT_LT(j, n);
        }
        designs.insert(places);
    }
    EXPECT_GT(designs.size(), 50u);
}

TEST_F(Shapes, FirstPieceBelowLevelSixIsShapeZeroAndThePreviewShowsTheNext) {
    g.Level = 5;
    Draws draws;
    const int redNext = draws.below(6);
    // If red's next shape is 3, the bar, its four filled cells use up four values before purple's
    // shape is drawn.
    for (std::size_t cell = 0; cell < placesOf(ShapeCases[redNext].picture).size(); ++cell)
        draws.next(); // the centre colour of each preview cell
    const int purpleNext = draws.below(6);
    for (const Player player : {Red, Purple}) {
        placePiece(g, player, entryX(player), EntryY);
        nextPiece(g, player);
        const Piece& piece = g.Pieces[player];
        EXPECT_EQ(piece.shape, 0);
        EXPECT_EQ(piece.nextShape, player == Red ? redNext : purpleNext);
        EXPECT_EQ(filledPlaces(piece), placesOf("X. / XX"));
        EXPECT_EQ(piece.x, entryX(player));
        EXPECT_EQ(piece.y, EntryY);
    }
    // The previews: red with grid cell (0, 0) at cell column 12, purple at 25; nothing in the
    // field.
    for (const int column : {12, 25}) {
        const int shape = column == 12 ? redNext : purpleNext;
        EXPECT_EQ(placesOnScreen(s, column, 0, 3), placesOf(ShapeCases[shape].picture)) << shape;
    }
    EXPECT_EQ(pixel(s, 100, 0), 4);
    EXPECT_EQ(pixel(s, 200, 0), 5);
    EXPECT_TRUE(fieldCells(s).empty());
}

TEST_F(Shapes, TheLookAheadMovesOnAndAStaleShapeOpensTheGame) {
    g.Level = 0;
    Piece& piece = g.Pieces[Red];
    piece.nextShape = 5; // left by an earlier game on a higher level
    placePiece(g, Red, 8, 80);
    nextPiece(g, Red);
    EXPECT_EQ(piece.shape, 5);
    EXPECT_EQ(filledPlaces(piece), placesOf("XX. / .X. / .X."));
    // Level 0 leaves 0 as the only shape to draw, so the stale 5 is played once and does not
    // return.
    EXPECT_EQ(piece.nextShape, 0);
    for (int k = 0; k < 20; ++k) {
        nextPiece(g, Red);
        EXPECT_EQ(piece.shape, 0);
        EXPECT_EQ(piece.nextShape, 0);
    }
    EXPECT_EQ(placesOnScreen(s, 12, 0, 3), placesOf("X. / XX"));
}

TEST_F(Shapes, ThePreviewClearsOnlyItsOwnStrip) {
    g.Level = 3;
    fillBox(s, 0, 0, 319, 31, 9);
    fillCell(s, 5, 10);
    placePiece(g, Red, 8, 80);
    nextPiece(g, Red);
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < 32; ++y) {
            // These four cells of eight pixels hold the new preview, whose content depends on the
            // shape, so they are left out of the comparison.
            const bool redPreview = x >= 100 && x < 132;
            const int expected = x >= 160 ? 9 : 0; // the purple strip untouched
            if (!redPreview) {
                ASSERT_EQ(pixel(s, x, y), expected) << x << ' ' << y;
            }
        }
    EXPECT_EQ(cellCentre(s, 5, 10), 2);

    placePiece(g, Purple, 288, 80);
    // Level 3 allows shapes 0 to 3, so the bar can come up as the next shape.
    do
        nextPiece(g, Purple);
    while (g.Pieces[Purple].nextShape != 3);
    // Shape 3, the bar, reaches pixel row 31 of the purple strip: cell column 26, rows 0 to 3.
    EXPECT_EQ(placesOnScreen(s, 25, 0, 3), placesOf(ShapeCases[3].picture));
    EXPECT_EQ(pixel(s, 208, 31), 5);
    EXPECT_EQ(pixel(s, 319, 31), 0);
    EXPECT_EQ(pixel(s, 160, 0), 0);
}

TEST_F(Shapes, FromLevelSixTheLookAheadStopsAndThePreviewStays) {
    g.Level = 6;
    Piece& piece = g.Pieces[Purple];
    piece.shape = 2;
    piece.nextShape = 4;
    fillBox(s, 160, 0, 319, 31, 9);
    Draws draws;
    placePiece(g, Purple, 288, 80);
    for (int k = 0; k < 30; ++k) {
        // One value from 0 to 6 picks the piece directly. The two sequences stay in step over 30
        // calls only if nextPiece draws nothing more, such as colours for a preview.
        const int expected = draws.below(7);
        nextPiece(g, Purple);
        EXPECT_EQ(filledPlaces(piece), placesOf(ShapeCases[expected].picture));
        EXPECT_EQ(piece.shape, 2);
        EXPECT_EQ(piece.nextShape, 4);
    }
    // The preview's four columns from 25 end at x 231, so x 250 lies beside them and would show 0
    // if the strip had been cleared.
    for (int y = 0; y < 32; ++y)
        EXPECT_EQ(pixel(s, 250, y), 9);
}

TEST_F(Shapes, ShapesComeFromZeroToTheLevelInForce) {
    for (const float level : {0.0f, 2.0f, 5.0f}) {
        g.Level = level;
        std::set<int> seen;
        for (int k = 0; k < 300; ++k) {
            nextPiece(g, Red);
            seen.insert(g.Pieces[Red].nextShape);
        }
        // With level + 1 different values and the level itself as the highest, each shape from 0
        // to the level has come up.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(level) + 1) << level;
        EXPECT_EQ(*seen.rbegin(), static_cast<int>(level));
    }
}
