/*
 * Checks what happens to the field once a piece has landed: full columns go, the blocks on the
 * landing player's side close up, points are added and the pieces are drawn again. The scanWalls
 * tests build a field with fillColumn and fillCell, place both pieces and run a scan. Those that
 * compare the whole field put the expected set together from blocks and columnOf, with '#' for a
 * block and 'R' and 'P' for the pieces. removeColumn and addWallScore are also tested on their
 * own.
 */
#include "play_fixture.hpp"
#include "rules/pieces.hpp"
#include "rules/walls.hpp"

namespace {

using Walls = PlayTest;
using FieldCells = std::set<std::pair<Place, char>>;

// The default rows 5 to 19 are the full height of the field, so a call without rows makes a column
// that scanWalls removes.
void fillColumn(Screen& screen, int column, int firstRow = 5, int lastRow = 19, int color = 2) {
    for (int row = firstRow; row <= lastRow; ++row)
        fillCell(screen, column, row, color);
}

FieldCells blocks(std::initializer_list<Place> cells, char kind = '#') {
    FieldCells result;
    for (const Place& cell : cells)
        result.insert({cell, kind});
    return result;
}

FieldCells columnOf(int column, int firstRow = 5, int lastRow = 19) {
    FieldCells result;
    for (int row = firstRow; row <= lastRow; ++row)
        result.insert({{column, row}, '#'});
    return result;
}

// The left set is taken by value, so a shared set such as PiecesAtEntry stays unchanged. A cell
// given with two kinds would stay in as two entries.
FieldCells operator+(FieldCells a, const FieldCells& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Both pieces single cells at their entries: red in cell (1, 10), purple in (36, 10).
void singleCellPieces(Game& game) {
    // There is no drawPiece here, so a test that expects both pieces on the screen relies on
    // scanWalls to draw them.
    for (const Player player : {Red, Purple}) {
        setShape(game, player, 0, {{0, 0}});
        placePiece(game, player, entryX(player), EntryY);
    }
}

const FieldCells PiecesAtEntry = blocks({{1, 10}}, 'R') + blocks({{36, 10}}, 'P');

// Every pixel its own colour, never 0, so that each moved pixel can be followed.
int patternAt(int x, int y) {
    // The result is 1 to 255 and fits a byte. Pixels eight apart in x differ by 56 modulo 255, so
    // a column that failed to move cannot pass for a moved one.
    return 1 + (x * 7 + y * 13) % 255;
}

} // namespace

TEST_F(Walls, RemoveColumnMovesTheLandingSideOneColumnTowardTheGap) {
    for (const Player player : {Red, Purple})
        for (const int removed : {0, 1, 19, 38, 39}) {
            TestGame fresh;
            Screen& screen = fresh.screen();
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    screen.Pixels[static_cast<std::size_t>(y * 320 + x)] =
                        static_cast<std::uint8_t>(patternAt(x, y));
            removeColumn(fresh.game, removed, player);
            // Counting over the 64000 pixels gives one message per case instead of one per wrong
            // pixel.
            int wrong = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x) {
                    const int column = x / 8;
                    int expected = patternAt(x, y);
                    // Pixel rows 40 to 159 are cell rows 5 to 19; the rest of the screen must not
                    // change. For red and column 19, pixels 8 to 159 take the colour eight to
                    // their left and pixels 0 to 7 become 0.
                    if (y >= 40 && y <= 159) {
                        if (player == Red && column == 0)
                            expected = 0;
                        else if (player == Red && column <= removed)
                            expected = patternAt(x - 8, y);
                        else if (player == Purple && column == 39)
                            expected = 0;
                        else if (player == Purple && column >= removed)
                            expected = patternAt(x + 8, y);
                    }
                    wrong += pixel(screen, x, y) != expected;
                }
            EXPECT_EQ(wrong, 0) << "player " << player << ", column " << removed;
        }
}

TEST_F(Walls, WallScoreGrowsWithSpeedAndLevel) {
    struct ScoreCase {
        float delay, level, points;
    };
    // The points are 1 + level * steps, where steps counts the whole 400s by which the delay is
    // below 7200. A delay of 401 gives 6799 / 400, so 16 steps and 161 points at level 10; 400
    // gives 17 steps and 171.
    const ScoreCase cases[] = {
        {7200, 10, 1},  {6801, 10, 1},  {6800, 10, 11},   {6800, 0, 1},  {400, 10, 171},
        {200, 10, 171}, {401, 10, 161}, {3000.5f, 2, 21}, {5000, 3, 16},
    };
    for (const ScoreCase& c : cases) {
        g.Delay = c.delay;
        g.Level = c.level;
        g.Score = 5;
        addWallScore(g);
        EXPECT_EQ(g.Score, 5 + c.points) << c.delay << ' ' << c.level;
    }
}

TEST_F(Walls, FullColumnAtTheEdgeIsClearedAndNothingMoves) {
    struct EdgeCase {
        Player landed;
        int column;
    };
    for (const auto& [landed, column] : {EdgeCase{Red, 0}, EdgeCase{Purple, 39}}) {
        TestGame fresh;
        Game& game = fresh.game;
        Screen& screen = game.TheScreen;
        singleCellPieces(game);
        drawBorderRows(screen);
        fillColumn(screen, column);
        // Row 5 is left open, one cell short of full, so this column has to survive the scan.
        fillColumn(screen, 39 - column, 6, 19); // the other edge, not full
        fillCell(screen, 20, 12);
        scanWalls(game, landed);
        EXPECT_EQ(fieldCells(screen),
                  PiecesAtEntry + columnOf(39 - column, 6, 19) + blocks({{20, 12}}))
            << landed;
        EXPECT_EQ(game.Score, 1);
        EXPECT_EQ(cellKind(screen, column, 4), 'G');
        EXPECT_EQ(cellKind(screen, column, 20), 'G');
    }
}

TEST_F(Walls, NeighbouringFullColumnsAreBothCleared) {
    struct Case {
        Player landed;
        int partialColumn, firstRow, lastRow; // beside the full columns 20 and 21
        std::vector<Place> cells;
        FieldCells after; // besides the pieces
    };
    const Case cases[] = {
        // Column 20 goes and 0..19 move right; the former column 19 stands in 20 and is not
        // full, then 21 goes and everything left of it moves right once more. The cell right of
        // the gap stays.
        {Red, 19, 5, 9, {{5, 15}, {30, 15}}, columnOf(21, 5, 9) + blocks({{7, 15}, {30, 15}})},
        // Column 20 goes and the full 21 moves into it; the repeated test of 20 removes it too.
        // The cell left of the gap stays.
        {Purple, 22, 10, 19, {{33, 6}, {5, 15}}, columnOf(20, 10, 19) + blocks({{31, 6}, {5, 15}})},
    };
    for (const Case& c : cases) {
        PlayGame fresh;
        singleCellPieces(fresh.g);
        fillColumn(fresh.s, 20);
        fillColumn(fresh.s, 21);
        fillColumn(fresh.s, c.partialColumn, c.firstRow, c.lastRow);
        for (const auto& [column, row] : c.cells)
            fillCell(fresh.s, column, row);
        scanWalls(fresh.g, c.landed);
        // The pieces keep their cells, although red's column 1 lies on the side that moves in the
        // first case.
        EXPECT_EQ(fieldCells(fresh.s), PiecesAtEntry + c.after) << c.landed;
        EXPECT_EQ(fresh.g.Score, 2) << c.landed;
    }
}

TEST_F(Walls, AColumnFullButForTheCellUnderThePieceInFlightStays) {
    singleCellPieces(g);
    fillColumn(s, 20, 5, 11);
    fillColumn(s, 20, 13, 19);
    // The piece fills the one gap on the screen, but a piece in flight must not count as a block,
    // or the column would be removed.
    placePiece(g, Purple, 160, 96); // covers cell (20, 12)
    drawPiece(g, Purple);
    scanWalls(g, Red);
    EXPECT_EQ(fieldCells(s), blocks({{1, 10}}, 'R') + blocks({{20, 12}}, 'P') +
                                 columnOf(20, 5, 11) + columnOf(20, 13, 19));
    EXPECT_EQ(g.Score, 0);
}

TEST_F(Walls, PiecesAreDrawnAgainOverMovedBlocks) {
    singleCellPieces(g);
    fillColumn(s, 20);
    fillCell(s, 14, 10);
    placePiece(g, Purple, 120, 80); // cell (15, 10)
    drawPiece(g, Purple);
    scanWalls(g, Red);
    // The block from (14, 10) moved under the purple piece, which is drawn over it.
    EXPECT_EQ(fieldCells(s), blocks({{1, 10}}, 'R') + blocks({{15, 10}}, 'P'));
}

TEST_F(Walls, AnEnteredPurplePieceIsErasedAndDrawnAtItsEntry) {
    singleCellPieces(g);
    fillCell(s, 36, 10, 3); // drawn since the purple piece entered
    // No column is full, so the pieces have to be redrawn even by a scan that removes nothing.
    scanWalls(g, Red);
    EXPECT_EQ(fieldCells(s), PiecesAtEntry);
}

TEST_F(Walls, OneObstacleAfterAScanThatRemovedColumnsFromLevelThree) {
    struct ObstacleCase {
        float level;
        int fullColumns;
        int obstacles;
    };
    // Level 3 gives an obstacle where level 2 gives none, and two removed columns still give only
    // one. At a delay of 7200 a column is worth 1 point even at level 10, so the score equals the
    // number of columns.
    const ObstacleCase cases[] = {{3, 2, 1}, {3, 1, 1}, {3, 0, 0}, {2, 1, 0}, {10, 2, 1}};
    for (const ObstacleCase& c : cases) {
        TestGame fresh;
        Game& game = fresh.game;
        Screen& screen = game.TheScreen;
        game.Level = c.level;
        game.Delay = 7200;
        singleCellPieces(game);
        drawBorderRows(screen);
        for (int k = 0; k < c.fullColumns; ++k)
            fillColumn(screen, 30 + k);
        scanWalls(game, Purple);
        int obstacles = 0;
        for (const auto& [cell, kind] : fieldCells(screen))
            if (kind == 'O') {
                ++obstacles;
                EXPECT_GE(cell.first, 10);
                EXPECT_LE(cell.first, 29);
                EXPECT_NE(cell, Place(1, 10)); // never under a piece
            }
        EXPECT_EQ(obstacles, c.obstacles) << c.level << ' ' << c.fullColumns;
        EXPECT_EQ(game.wallRemoved, 0);
        EXPECT_EQ(game.Score, c.fullColumns);
    }
}

TEST_F(Walls, EachRemovedColumnScoresSeparately) {
    g.Level = 10;
    g.Delay = 400;
    singleCellPieces(g);
    fillColumn(s, 24);
    fillColumn(s, 25);
    fillColumn(s, 27);
    scanWalls(g, Red);
    // A delay of 400 is 17 steps below 7200, so a column brings 1 + 10 * 17 = 171 points and the
    // three bring 513.
    EXPECT_EQ(g.Score, 3 * 171);
}
