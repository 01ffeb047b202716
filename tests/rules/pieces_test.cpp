/*
 * Runs the piece operations on a headless game: drawing, erasing, testing for room, moving,
 * walking, sliding and turning. Occupied cells are known by their pixels alone, so a test prepares
 * the screen, runs an operation and reads pixels back. A moving piece is drawn at its new place
 * or, if refused, again where it was, with one random colour per filled cell. A walk that does not
 * fit lands the piece and scores; one that reaches the far side costs points instead. Draws yields
 * the same random values as the game, which makes colours and drawing order checkable.
 */
#include <cmath>

#include "platform/time/pacing.hpp"
#include "play_fixture.hpp"
#include "rules/pieces.hpp"
#include "support/draws.hpp"

namespace {

using Pieces = PlayTest;

// Counts the pixels read back while an operation runs that writes none and polls no key, from
// the game time it costs.
struct ReadCounter {
    // The initializer of start reads console, so console has to stay the first member: members are
    // initialised in the order of their declaration.
    const Console& console;
    const double start = console.Time.Seconds;
    long reads() const {
        // The clock is a floating-point sum, so the quotient can fall just beside a whole number;
        // rounding, unlike truncation, still gives the right count.
        return std::lround((console.Time.Seconds - start) / pacing::PixelReadSeconds);
    }
};

// The 8x8 cell is read as rings: the frame at offsets 0 and 7, the bevel at 1 and 6, and a 4x4
// centre at 2 to 5.
void expectCellDrawn(const Screen& s, int x, int y, int frame, int centre) {
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(pixel(s, x + k, y), frame);
        EXPECT_EQ(pixel(s, x + k, y + 7), frame);
        EXPECT_EQ(pixel(s, x, y + k), frame);
        EXPECT_EQ(pixel(s, x + 7, y + k), frame);
    }
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(pixel(s, x + 1, y + k), 0); // dark left
        EXPECT_EQ(pixel(s, x + k, y + 1), 0); // dark top
    }
    // White starts at offset 2 because the two corners where the bevel's sides meet, (6, 1) and
    // (1, 6), belong to the dark sides.
    for (int k = 2; k <= 6; ++k) {
        EXPECT_EQ(pixel(s, x + 6, y + k), 15); // white right
        EXPECT_EQ(pixel(s, x + k, y + 6), 15); // white bottom
    }
    for (int cx = 2; cx <= 5; ++cx)
        for (int cy = 2; cy <= 5; ++cy)
            EXPECT_EQ(pixel(s, x + cx, y + cy), centre);
}

} // namespace

TEST_F(Pieces, DrawPieceFramesBevelsAndFillsEachCellWithItsOwnColour) {
    // One Draws serves both players, because their pieces take colours from the same generator one
    // after the other.
    Draws draws;
    for (const Player player : {Red, Purple}) {
        fillBox(s, 0, 0, 319, 199, 9); // the interiors are refilled whatever they held
        setShape(g, player, 2, {{0, 0}, {2, 1}});
        placePiece(g, player, 40, 80);
        drawPiece(g, player);
        const int first = draws.colour(), second = draws.colour();
        expectCellDrawn(s, 40, 80, 4 + player, first);
        // Grid place (2, 1) lies two cells right and one down: 40 + 16 = 56 and 80 + 8 = 88.
        expectCellDrawn(s, 56, 88, 4 + player, second);
        EXPECT_EQ(cellCentre(s, 6, 10), 9); // empty places are not drawn
        // Colour 0 must never come up: a centre of 0 reads as a free cell, and a piece could pass
        // through it.
        EXPECT_GE(first, 1);
        EXPECT_LE(first, 255);
    }
}

TEST_F(Pieces, ErasePieceClearsOnlyTheFilledPlaces) {
    fillBox(s, 0, 0, 319, 199, 9);
    setShape(g, Purple, 1, Corner);
    placePiece(g, Purple, 100, 60);
    erasePiece(g, Purple);
    for (int x = 96; x < 120; ++x)
        for (int y = 56; y < 80; ++y) {
            // The first box is grid places (0, 0) and (0, 1), the second is (1, 1). Place (1, 0),
            // at x 108 to 115 and y 60 to 67, is empty and keeps its 9.
            const bool cleared = (x >= 100 && x < 108 && y >= 60 && y < 76) ||
                                 (x >= 108 && x < 116 && y >= 68 && y < 76);
            EXPECT_EQ(pixel(s, x, y), cleared ? 0 : 9) << x << ' ' << y;
        }
}

TEST_F(Pieces, TestFitLooksOnlyAtCentresUnderFilledPlaces) {
    struct FitCase {
        const char* name;
        Player player;
        float x;
        int size;
        std::initializer_list<Place> filled;
        std::initializer_list<Place> drawn; // (x, y) pixels set before the test
        int fits;
    };
    // The centre of grid place (i, j) is pixel (x + 8i + 4, y + 8j + 4). Place (1, 1) at (40, 80)
    // gives (52, 92). At the right edge 288 + 32 + 4 = 324 is off the screen and 288 + 24 + 4 =
    // 316 is on it; at x = -8, grid column 0 gives -4 and column 1 gives 4. A filled place off the
    // screen does not fit, an empty one does no harm.
    const FitCase cases[] = {
        {"free", Red, 40, 1, Corner, {}, 1},
        {"centre under a filled place", Red, 40, 1, Corner, {{52, 92}}, 0},
        {"centre under an empty place", Red, 40, 1, Corner, {{52, 84}}, 1},
        {"corner of a cell only", Red, 40, 1, Corner, {{48, 88}, {55, 95}}, 1},
        {"purple entry, grid column 4 off the screen", Purple, 288, 4, {{4, 0}}, {}, 0},
        {"purple entry, grid column 3 on it", Purple, 288, 4, {{3, 4}}, {}, 1},
        {"red at 296, grid column 3 off the screen", Red, 296, 3, {{3, 3}}, {}, 0},
        {"red at 296, grid column 2 on it", Red, 296, 3, {{2, 3}}, {}, 1},
        {"purple at 0", Purple, 0, 1, Corner, {}, 1},
        {"purple at -8", Purple, -8, 1, {{1, 0}, {1, 1}}, {}, 1},
        {"purple at -8, grid column 0", Purple, -8, 1, Corner, {}, 0},
    };
    for (const FitCase& c : cases) {
        TestGame fresh;
        Game& game = fresh.game;
        for (const auto& [x, y] : c.drawn)
            fillBox(game.TheScreen, x, y, x, y, 3);
        setShape(game, c.player, c.size, c.filled);
        placePiece(game, c.player, c.x, 80);
        // Starting from the opposite answer makes a testFit that leaves the field alone fail in
        // every case.
        game.Pieces[c.player].fits = 1 - c.fits;
        testFit(game, c.player);
        EXPECT_EQ(game.Pieces[c.player].fits, c.fits) << c.name;
    }
}

TEST_F(Pieces, TestFitExaminesEveryPlaceAndDrawsNothing) {
    fillBox(s, 0, 0, 319, 199, 9); // every place is blocked, the first one already
    setShape(g, Red, 3, {{0, 0}});
    placePiece(g, Red, 40, 80);
    const auto before = s.Pixels;
    ReadCounter counter{g};
    testFit(g, Red);
    EXPECT_EQ(g.Pieces[Red].fits, 0);
    // Size 3 means a 4x4 square, so 16 reads: the test neither stops at the first blocked place
    // nor skips the 15 empty ones. Reads cost game time, so a shortcut here would change the pace
    // of the game.
    EXPECT_EQ(counter.reads(), 16);
    EXPECT_EQ(s.Pixels, before);
}

// Whoever moves or turns a drawn piece therefore has to erase it before calling testFit, or the
// piece would be stopped by its own cells.
TEST_F(Pieces, TheDrawnPieceBlocksItsOwnTest) {
    setShape(g, Red, 1, Corner);
    placePiece(g, Red, 40, 80);
    drawPiece(g, Red);
    testFit(g, Red);
    EXPECT_EQ(g.Pieces[Red].fits, 0);
}

TEST_F(Pieces, MoveUpAndDownStopsAtTheBorderAndNeverLands) {
    drawBorderRows(s);
    // A landing would add the level, 5, to the score, so the 12 still there at the end shows that
    // a blocked vertical move is no landing.
    g.Level = 5;
    g.Score = 12;
    setShape(g, Purple, 1, Corner);
    placePiece(g, Purple, 200, 48); // rows 6 and 7
    movePiece(g, Purple, +8);
    EXPECT_EQ(g.Pieces[Purple].y, 56);
    EXPECT_EQ(picture(s, 25, 26, 6, 9), (std::vector<std::string>{"..", "P.", "PP", ".."}));
    movePiece(g, Purple, -8);
    movePiece(g, Purple, -8);
    EXPECT_EQ(g.Pieces[Purple].y, 40);
    movePiece(g, Purple, -8); // the border row 4 is in the way
    EXPECT_EQ(g.Pieces[Purple].y, 40);
    EXPECT_EQ(g.Pieces[Purple].x, 200);
    EXPECT_EQ(picture(s, 25, 26, 4, 7), (std::vector<std::string>{"GG", "P.", "PP", ".."}));
    EXPECT_EQ(g.Score, 12);
}

TEST_F(Pieces, ARefusedMoveStillDrawsEveryCellAgainWithNewColours) {
    drawBorderRows(s);
    setShape(g, Red, 1, Corner);
    placePiece(g, Red, 80, 144); // rows 18 and 19, on the bottom border
    // The piece has not been drawn yet, so the colours of the refused move are the first three of
    // the generator.
    Draws draws;
    movePiece(g, Red, +8);
    EXPECT_EQ(g.Pieces[Red].y, 144);
    const int colours[] = {draws.colour(), draws.colour(), draws.colour()};
    EXPECT_EQ(cellCentre(s, 10, 18), colours[0]);
    EXPECT_EQ(cellCentre(s, 10, 19), colours[1]);
    EXPECT_EQ(cellCentre(s, 11, 19), colours[2]);
}

TEST_F(Pieces, WalkingStepsTowardTheFarSide) {
    setShape(g, Red, 1, Corner);
    setShape(g, Purple, 1, Corner);
    placePiece(g, Red, 40, 80);
    placePiece(g, Purple, 240, 120);
    EXPECT_FALSE(walkPiece(g, Red));
    EXPECT_FALSE(walkPiece(g, Purple));
    EXPECT_EQ(g.Pieces[Red].x, 48);
    EXPECT_EQ(g.Pieces[Purple].x, 232);
    // A step is one cell of 8 pixels, to the right for red and to the left for purple: 48 / 8 = 6
    // and 232 / 8 = 29.
    const std::set<std::pair<Place, char>> expected = {{{6, 10}, 'R'},  {{6, 11}, 'R'},
                                                       {{7, 11}, 'R'},  {{29, 15}, 'P'},
                                                       {{29, 16}, 'P'}, {{30, 16}, 'P'}};
    EXPECT_EQ(fieldCells(s), expected);
}

TEST_F(Pieces, ABlockedWalkLandsAndScoresTheLevel) {
    // Pairs of a level and the score after the landing, which adds the level to the 7 points set
    // below: 7 + 3 = 10, and level 0 adds nothing.
    const std::pair<float, float> cases[] = {{0, 7}, {1, 8}, {3, 10}, {10, 17}};
    for (const auto& [level, score] : cases) {
        TestGame fresh;
        Game& game = fresh.game;
        Screen& screen = game.TheScreen;
        // PlayGame sets the speed for the fixture's own game only, so this separate one is given
        // it here.
        game.Delay = game.DelayMax = 7200;
        game.Level = level;
        game.Score = 7;
        drawBorderRows(screen);
        fillCell(screen, 10, 11);
        setShape(game, Red, 1, Corner);
        // Red fills (8, 10), (8, 11) and (9, 11); one step on, its lower right cell would need
        // (10, 11), which is taken.
        placePiece(game, Red, 64, 80);
        setShape(game, Purple, 0, {{0, 0}});
        placePiece(game, Purple, 240, 64);
        drawPiece(game, Purple);
        EXPECT_FALSE(walkPiece(game, Red));
        EXPECT_EQ(game.Score, score) << level;
        EXPECT_EQ(game.Pieces[Red].x, 8) << level;
        EXPECT_EQ(game.Pieces[Red].y, 80) << level;
        // The landed piece stays where it stood, next to the block; the purple piece is drawn
        // again by the wall scan.
        EXPECT_EQ(picture(screen, 8, 10, 10, 11), (std::vector<std::string>{"R..", "RR#"}));
        EXPECT_EQ(cellKind(screen, 30, 8), 'P');
        if (level == 0) { // shape 0 enters at level 0, drawn at the entry by the scan
            EXPECT_EQ(picture(screen, 0, 3, 10, 11), (std::vector<std::string>{".R..", ".RR."}));
        }
    }
}

TEST_F(Pieces, ARedPieceReachingIntoGridColumnThreeLandsAtTheScreenEdge) {
    g.Level = 2;
    setShape(g, Red, 3, {{0, 0}, {3, 0}});
    // At 288 grid column 3 has its centres at 316, the last cell of the screen; at 296 they would
    // be at 324. The step is refused, so this counts as a landing worth 2 points and not as a
    // crossing.
    placePiece(g, Red, 288, 80);
    EXPECT_FALSE(walkPiece(g, Red));
    EXPECT_EQ(g.Score, 2);
    EXPECT_EQ(cellKind(s, 36, 10), 'R');
    EXPECT_EQ(cellKind(s, 39, 10), 'R');
    EXPECT_EQ(g.Pieces[Red].x, 8);
}

TEST_F(Pieces, CrossingTheFieldCostsFortyButNeverBelowZero) {
    const std::pair<float, float> cases[] = {{25, 0}, {40, 0}, {41, 1}, {100, 60}};
    for (const Player player : {Red, Purple})
        for (const auto& [before, after] : cases) {
            TestGame fresh;
            Game& game = fresh.game;
            Screen& screen = game.TheScreen;
            game.Level = 4;
            game.Score = before;
            for (int row = 5; row <= 19; ++row)
                fillCell(screen, 20, row); // a full column that no scan removes
            setShape(game, player, 2, {{0, 0}, {2, 1}});
            // One step takes red to 296 or purple to 0. Grid column 2 is still on the screen
            // there, with centres at 316 and 20, so the piece is not refused and has crossed.
            placePiece(game, player, player == Red ? 288 : 8, 96);
            drawPiece(game, player);
            EXPECT_FALSE(walkPiece(game, player));
            EXPECT_EQ(game.Score, after) << player << ' ' << before;
            EXPECT_EQ(game.Pieces[player].x, entryX(player));
            EXPECT_EQ(game.Pieces[player].y, 80);
            std::set<std::pair<Place, char>> column;
            for (int row = 5; row <= 19; ++row)
                column.insert({{20, row}, '#'});
            // Column 20 is still full, so a crossing runs no wall scan. The old piece is gone, and
            // the new one waits at the entry without being drawn.
            EXPECT_EQ(fieldCells(screen), column) << "the new piece is not drawn";
        }
}

TEST_F(Pieces, SlideAtTheEntryDoesNothing) {
    setShape(g, Red, 1, Corner);
    placePiece(g, Red, 8, 80);
    const auto before = s.Pixels;
    // Every drawing takes colours from the generator, so an unchanged copy shows that the piece
    // was not even drawn again in place.
    const auto generator = g.Generator;
    EXPECT_FALSE(slidePiece(g, Red));
    EXPECT_EQ(s.Pixels, before);
    EXPECT_EQ(g.Generator, generator);
    EXPECT_EQ(g.Pieces[Red].x, 8);
}

TEST_F(Pieces, SlideWalksUntilTheLanding) {
    fillCell(s, 20, 10);
    fillCell(s, 20, 11);
    setShape(g, Red, 1, Corner);
    setShape(g, Purple, 1, {{0, 1}, {1, 0}, {1, 1}});
    // Both pieces start one step past their entries, since a slide from the entry itself does
    // nothing.
    placePiece(g, Red, 16, 72); // rows 9 and 10
    placePiece(g, Purple, 280, 80);
    EXPECT_FALSE(slidePiece(g, Red));
    EXPECT_FALSE(slidePiece(g, Purple));
    EXPECT_EQ(g.Pieces[Red].x, 8);
    EXPECT_EQ(g.Pieces[Purple].x, 288);
    // Red, (c, 9) (c, 10) (c + 1, 10), stops at c = 18 against (20, 10); purple, (c, 11)
    // (c + 1, 10) (c + 1, 11), at c = 21 against (20, 11).
    EXPECT_EQ(picture(s, 17, 22, 9, 11), (std::vector<std::string>{".R....", ".RR#.P", "...#PP"}));
}

TEST_F(Pieces, SlideAcrossAnEmptyFieldCrossesOnce) {
    g.Score = 90;
    setShape(g, Purple, 1, Corner);
    placePiece(g, Purple, 280, 80);
    EXPECT_FALSE(slidePiece(g, Purple));
    // One crossing costs 40. Had the slide gone on with the new piece, a second one would have
    // left 10.
    EXPECT_EQ(g.Score, 50);
    EXPECT_EQ(g.Pieces[Purple].x, 288);
    EXPECT_TRUE(fieldCells(s).empty());
}

TEST_F(Pieces, RotationTurnsThePieceInPlace) {
    setShape(g, Purple, 1, Corner);
    placePiece(g, Purple, 80, 80);
    drawPiece(g, Purple);
    rotatePiece(g, Purple);
    // The result is that of sending each place (i, j) to (j, size - i), here with size 1: (0, 0)
    // goes to (0, 1), (0, 1) to (1, 1) and (1, 1) to (1, 0).
    EXPECT_EQ(filledPlaces(g.Pieces[Purple]), (std::set<Place>{{0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(picture(s, 10, 11, 10, 11), (std::vector<std::string>{".P", "PP"}));
    EXPECT_EQ(g.Pieces[Purple].x, 80);
    EXPECT_EQ(g.Pieces[Purple].y, 80);
}

TEST_F(Pieces, ARotationThatDoesNotFitLeavesTheGridExactly) {
    // A bar in grid column 1; its turn lies in grid row 2, where cell (13, 10) is taken. The
    // turn into row 1 would fit but is never tried.
    setShape(g, Red, 3, {{1, 0}, {1, 1}, {1, 2}, {1, 3}});
    Piece& piece = g.Pieces[Red];
    piece.cells[4][4] = 7; // outside the square: never touched
    piece.cells[0][3] = 1; // another value inside it: counts as empty, comes back as it was
    placePiece(g, Red, 80, 64);
    fillCell(s, 13, 10, 11);
    drawPiece(g, Red);
    // The whole grid is compared, so the 7 outside the 4x4 square and the 1 inside it must both
    // survive the attempt.
    const CellGrid before = piece.cells;
    Draws draws;
    // Passes over the four colours drawPiece has just used, one for each cell of the bar.
    draws.skip(4);
    rotatePiece(g, Red);
    EXPECT_EQ(piece.cells, before);
    EXPECT_EQ(picture(s, 10, 13, 8, 11),
              (std::vector<std::string>{".R..", ".R..", ".R.O", ".R.."}));
    for (int row = 8; row <= 11; ++row)
        EXPECT_EQ(cellCentre(s, 11, row), draws.colour()); // drawn again all the same
}
