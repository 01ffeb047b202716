// The partner's judgement of a field and its choice among the placements, on small fields drawn
// on a headless screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "around/partner/evaluation.hpp"
#include "around/partner/placements.hpp"
#include "rules/pieces.hpp"
#include "rules/shapes.hpp"
#include "support/test_support.hpp"

namespace {

void fillCell(Screen& screen, int column, int row) {
    fillBox(screen, 8 * column, 8 * row, 8 * column + 7, 8 * row + 7, 3);
}

// A field drawn from rows of text, '#' a filled cell, starting at field row `top`.
Screen drawnField(const std::vector<std::string>& rows, int top = FieldTopRow) {
    Screen screen;
    fillBox(screen, 0, 32, 320, 39, 7);
    fillBox(screen, 0, 160, 320, 167, 7);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == '#')
                fillCell(screen, static_cast<int>(c), top + static_cast<int>(r));
    return screen;
}

struct HolesCase {
    const char* what;
    std::vector<std::string> rows;
    int holes;
};

TEST(PartnerEvaluation, HolesAreEmptyCellsBetweenFilledOnesOfARow) {
    const HolesCase cases[] = {
        {"an empty field", {}, 0},
        {"a wall without gaps", {"..........####", "..........####"}, 0},
        {"one gap in a row", {"..........#.##"}, 1},
        {"gaps in two rows", {"....#..#", ".#.#"}, 3},
        {"cells behind the edge, open to the side", {"###.....", "....###."}, 0},
    };
    for (const HolesCase& c : cases)
        EXPECT_EQ(holes(fieldOf(drawnField(c.rows))), c.holes) << c.what;
}

TEST(PartnerEvaluation, EdgesAndReachAreSeenFromTheColoursEntry) {
    const Field field = fieldOf(drawnField({"..........##......", "......##"}));
    EXPECT_EQ(edgeColumn(field, 0, Red), 10);
    EXPECT_EQ(edgeColumn(field, 0, Purple), 11);
    EXPECT_EQ(edgeColumn(field, 2, Red), FieldColumns) << "an empty row";
    EXPECT_EQ(raggedness(field, Red), 4) << "rows 0 and 1 differ by four; row 2 is empty";
    EXPECT_EQ(reach(field, Red), 34) << "from the right side to column 6";
    EXPECT_EQ(reach(field, Purple), 12) << "from the left side to column 11";
}

TEST(PartnerEvaluation, ARemovedColumnOutweighsWhatALandingCosts) {
    const Field field = fieldOf(drawnField({"....#"}));
    const Outcome removed{.ColumnsRemoved = 1};
    const Outcome crossed{.Crossed = true};
    EXPECT_GT(evaluate(field, removed, Red), evaluate(field, Outcome{}, Red));
    EXPECT_LT(evaluate(field, crossed, Red), evaluate(field, Outcome{}, Red));
    EXPECT_LT(evaluate(field, Outcome{.Blocked = true}, Red), evaluate(field, crossed, Red));
}

TEST(PartnerEvaluation, NearItsEntryAColourLetsAPieceCrossRatherThanLandIt) {
    // A row built from the far side up to a few columns before red's entry.
    const Field nearEntry = fieldOf(drawnField({"...#####################################"}));
    const Field open = fieldOf(drawnField({"..........................##############"}));
    EXPECT_EQ(crowding(nearEntry, Red), 7);
    EXPECT_EQ(crowding(open, Red), 0);
    const Outcome crossed{.Crossed = true};
    EXPECT_LT(evaluate(nearEntry, Outcome{}, Red), evaluate(open, crossed, Red));
}

TEST(PartnerEvaluation, EmptyRowsCountOnlyBesideRowsThatHoldBlocks) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        int empty;
    } cases[] = {
        {"an empty field", {}, 0},
        {"one row built", {"....##"}, FieldRows - 1},
        {"two rows apart", {"#", "", "#"}, FieldRows - 2},
        {"every row", std::vector<std::string>(FieldRows, "#"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(emptyRows(fieldOf(drawnField(c.rows))), c.empty) << c.what;
}

// A piece of the shape table at the colour's entry.
Piece enteringPiece(Game& game, Player player, int shape) {
    game.Pieces[player].x = entryX(player);
    game.Pieces[player].y = EntryY;
    buildShape(game, player, shape);
    return game.Pieces[player];
}

struct ChoiceTest : ::testing::Test {
    TestGame t;
    Planner planner;
};

TEST_F(ChoiceTest, AColumnOneCellShortIsFilled) {
    // Column 20 full but for row 12: the corner piece (a cell above two) lands with its lower
    // right cell in the gap.
    std::vector<std::string> rows(FieldRows, std::string(20, '.') + "#");
    rows[12 - FieldTopRow] = std::string(21, '.');
    const Screen seen = drawnField(rows);
    for (const Player player : {Red, Purple}) {
        const Piece piece = enteringPiece(t.game, player, 0);
        const Placement best = bestPlacement(planner, seen, piece, player, Steady, std::nullopt);
        EXPECT_EQ(best.Result.ColumnsRemoved, 1) << "player " << player;
        EXPECT_FALSE(best.Result.Crossed);
    }
}

TEST_F(ChoiceTest, AHoleIsAvoided) {
    // A wall at column 30, one cell further out in row 10: the corner piece lies flush in rows
    // 10 and 11, and leaves two holes in row 9.
    std::vector<std::string> rows(FieldRows - 1, std::string(30, '.') + "#");
    rows[10 - FieldTopRow] = std::string(29, '.') + "##";
    const Screen seen = drawnField(rows);
    const Piece piece = enteringPiece(t.game, Red, 0);
    const Placement flush = tryPlacement(planner.First, seen, piece, Red, 0, 0);
    EXPECT_EQ(holes(fieldOf(planner.First.Trial.TheScreen)), 0);
    const Placement holed = tryPlacement(planner.First, seen, piece, Red, 0, -1);
    EXPECT_EQ(holes(fieldOf(planner.First.Trial.TheScreen)), 2) << "the choice matters here";
    EXPECT_GT(flush.Value, holed.Value);

    const Placement best = bestPlacement(planner, seen, piece, Red, Steady, std::nullopt);
    tryPlacement(planner.First, seen, piece, Red, best.Turns, best.Rows);
    EXPECT_EQ(holes(fieldOf(planner.First.Trial.TheScreen)), 0);
    EXPECT_FALSE(best.Result.Crossed);
}

TEST_F(ChoiceTest, ARowBelowIsTakenWhileTheWallIsNarrowRatherThanWidenedInTheEntryRows) {
    // Purple's first pieces around red's in the entry rows (screen rows 10 and 11, the third and
    // fourth drawn). Lying in the entry rows would widen them; a row below, taken while the wall
    // is narrow, starts near the wall's far face, and every row of a column has to be reached
    // before the column can fill.
    // clang-format off
    const Screen seen = drawnField({"...................##",
                                    "..................###",
                                    "..................##",
                                    ".................###",
                                    "..................###",
                                    "...................##"}, FieldTopRow + 3);
    // clang-format on
    const Piece piece = enteringPiece(t.game, Purple, 0);
    const Placement best = bestPlacement(planner, seen, piece, Purple, Steady, std::nullopt);
    ASSERT_FALSE(best.Result.Crossed);
    tryPlacement(planner.First, seen, piece, Purple, best.Turns, best.Rows);
    EXPECT_EQ(emptyRows(fieldOf(planner.First.Trial.TheScreen)), FieldRows - 7);
}

TEST_F(ChoiceTest, TheTrialsLeaveTheSeenScreenAndTheGameAlone) {
    const Screen seen = drawnField({"..........####"});
    const Screen before = seen;
    t.game.Pieces[Red] = enteringPiece(t.game, Red, 3);
    const Piece piece = t.game.Pieces[Red];
    const Screen gameScreen = t.screen();
    bestPlacement(planner, seen, piece, Red, Sharp, 1);
    EXPECT_EQ(seen.Pixels, before.Pixels);
    EXPECT_EQ(t.screen().Pixels, gameScreen.Pixels);
    EXPECT_EQ(t.game.Pieces[Red].x, piece.x);
}

} // namespace
