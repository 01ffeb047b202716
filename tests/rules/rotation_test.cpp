/*
 * Checks rotateCells against hand-written cell sets, against a formula and against the screen.
 * Each test starts from a fresh TestGame, writes a piece's size and cells directly, turns the
 * piece and compares the grid. The expectations follow one rule: entry (i, j), column before row,
 * goes to (j, size - i), which turns a square of size + 1 cells a side.
 */
#include "play_fixture.hpp"
#include "rules/rotation.hpp"

namespace {

struct TurnCase {
    const char* name;
    int size;
    std::set<Place> before;
    std::set<Place> after;
};

// With size 3, (1, 0) goes to (0, 3 - 1) = (0, 2) and (2, 2) goes to (2, 1), as the first row
// lists.
const TurnCase TurnCases[] = {
    {"size 3 step", 3, {{1, 0}, {1, 1}, {2, 1}, {2, 2}}, {{0, 2}, {1, 2}, {1, 1}, {2, 1}}},
    {"size 1 corner", 1, {{0, 0}, {0, 1}, {1, 1}}, {{0, 1}, {1, 1}, {1, 0}}},
    {"top right to top left", 2, {{2, 0}}, {{0, 0}}},
    {"top left to bottom left", 2, {{0, 0}}, {{0, 2}}},
    {"bottom left to bottom right", 2, {{0, 2}}, {{2, 2}}},
    {"bottom right to top right", 2, {{2, 2}}, {{2, 0}}},
    {"size 4 edge", 4, {{1, 0}}, {{0, 3}}},
};

std::set<Place> bar(bool vertical, int line) {
    std::set<Place> places;
    for (int k = 0; k <= 3; ++k)
        places.insert(vertical ? Place{line, k} : Place{k, line});
    return places;
}

} // namespace

TEST(RotateCells, QuarterTurnCounterClockwise) {
    for (const TurnCase& c : TurnCases) {
        TestGame t;
        Piece& piece = t.game.Pieces[Red];
        piece.size = c.size;
        for (const auto& [i, j] : c.before)
            piece.cells[i][j] = 2;
        rotateCells(t.game, Red);
        EXPECT_EQ(filledPlaces(piece), c.after) << c.name;
        EXPECT_EQ(piece.size, c.size) << c.name;
    }
}

TEST(RotateCells, BarTurnsThroughRowTwoColumnTwoRowOne) {
    TestGame t;
    Piece& piece = t.game.Pieces[Purple];
    piece.size = 3;
    for (const Place& p : bar(true, 1))
        piece.cells[p.first][p.second] = 2;
    // The piece is not reset between turns, so each line is the start of the next: (1, k) goes to
    // (k, 2), and that row goes to column 2.
    const std::set<Place> expected[] = {bar(false, 2), bar(true, 2), bar(false, 1), bar(true, 1)};
    for (const auto& places : expected) {
        rotateCells(t.game, Purple);
        EXPECT_EQ(filledPlaces(piece), places);
    }
}

TEST(RotateCells, FourTurnsRestoreEveryEntryAndTheRestIsUntouched) {
    // Size 0 has a single cell, which turns onto itself; size 4 covers the 5 by 5 grid, so nothing
    // lies outside it.
    for (int size = 0; size <= 4; ++size) {
        TestGame t;
        Piece& piece = t.game.Pieces[Red];
        piece.size = size;
        piece.x = 48;
        piece.y = 96;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                piece.cells[i][j] = 10 * i + j + 1; // values other than 0 and 2 too
        const CellGrid before = piece.cells;
        rotateCells(t.game, Red);
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                if (i > size || j > size)
                    EXPECT_EQ(piece.cells[i][j], before[i][j]) << size << ' ' << i << ' ' << j;
                else
                    EXPECT_EQ(piece.cells[j][size - i], before[i][j]) << size;
        // With the turn already made above, these three complete the circle.
        for (int turn = 0; turn < 3; ++turn)
            rotateCells(t.game, Red);
        EXPECT_EQ(piece.cells, before) << size;
        EXPECT_EQ(piece.x, 48);
        EXPECT_EQ(piece.y, 96);
    }
}

TEST(RotateCells, DrawsNothing) {
    TestGame t;
    t.game.Pieces[Red].size = 2;
    t.game.Pieces[Red].cells[1][1] = 2;
    const auto before = t.screen().Pixels;
    const double time = t.game.Time.Seconds;
    rotateCells(t.game, Red);
    EXPECT_EQ(t.screen().Pixels, before);
    EXPECT_EQ(t.game.Time.Seconds, time); // not a pixel read either
}
