/*
 * Pits a walking red piece against what is on the screen, which is where a piece finds out whether
 * a cell is taken. One test walks red into purple's entry with purple drawn or not. The other
 * compares the cell centres after a walk and after a landing with the random colours due at that
 * point. Each case has its own PlayGame, so screen, score and generator start afresh.
 */
#include "play_fixture.hpp"
#include "rules/pieces.hpp"
#include "support/draws.hpp"

TEST(EdgeCasesPieces, AnEnteredPieceNotYetDrawnIsInvisibleToTheOtherPiece) {
    // The purple piece has entered at (288, 80), cells (36, 10) (36, 11) (37, 11); the red
    // piece in cells (35, 10) (35, 11) (36, 11) walks into them.
    for (const bool drawn : {false, true}) {
        PlayGame p;
        Game& g = p.g;
        g.Level = 4;
        setShape(g, Purple, 1, Corner);
        placePiece(g, Purple, entryX(Purple), EntryY);
        if (drawn)
            drawPiece(g, Purple);
        setShape(g, Red, 1, Corner);
        placePiece(g, Red, 280, 80);
        drawPiece(g, Red);
        EXPECT_FALSE(walkPiece(g, Red));
        if (!drawn) {
            EXPECT_EQ(g.Pieces[Red].x, 288);
            EXPECT_EQ(g.Score, 0) << "the red piece landed";
            EXPECT_EQ(picture(p.s, 35, 37, 10, 11), (std::vector<std::string>{".R.", ".RR"}));
        } else { // the control: a drawn purple piece stops it
            // Red stood at 280 and could not step on, so it landed: the level, 4, went onto a
            // score of 0 and its next piece is already at the entry.
            EXPECT_EQ(g.Pieces[Red].x, entryX(Red));
            EXPECT_EQ(g.Score, 4);
        }
    }
}

TEST(EdgeCasesPieces, AWalkAndALandingDrawEveryCellWithNewColours) {
    struct Case {
        const char* name;
        bool blocked;
        Place firstCell; // where grid place (0, 0) stands after the walk
    };
    const Case cases[] = {{"a walk", false, {11, 10}}, {"a landing", true, {10, 10}}};
    for (const Case& c : cases) {
        PlayGame p;
        Game& g = p.g;
        drawBorderRows(p.s);
        if (c.blocked)
            fillCell(p.s, 12, 11);
        // A landing ends in a wall scan that draws purple as well, so purple gets one known cell,
        // (25, 6), away from red.
        setShape(g, Purple, 0, {{0, 0}});
        placePiece(g, Purple, 200, 48);
        setShape(g, Red, 1, Corner);
        placePiece(g, Red, 80, 80);
        drawPiece(g, Red);
        Draws draws;
        for (int k = 0; k < 3; ++k)
            draws.colour(); // the colours of the first drawing
        const auto [column, row] = c.firstCell;
        // These must be read before the walk: when red walks freely, cell (11, 11) is both
        // before[2] and after[1] and is drawn over.
        const int before[] = {cellCentre(p.s, 10, 10), cellCentre(p.s, 10, 11),
                              cellCentre(p.s, 11, 11)};
        EXPECT_FALSE(walkPiece(g, Red));
        const int after[] = {cellCentre(p.s, column, row), cellCentre(p.s, column, row + 1),
                             cellCentre(p.s, column + 1, row + 1)};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(after[k], draws.colour()) << c.name << ", cell " << k;
            EXPECT_NE(after[k], before[k]) << c.name << ", cell " << k;
        }
        EXPECT_EQ(cellKind(p.s, column, row), 'R') << c.name;
    }
}
