/*
 * Checks how a game's field is prepared and how obstacles get into it. setUpPlayfield clears the
 * screen, draws the two border rows, gives both players a shape and a preview and, from level 3,
 * adds eleven obstacles. placeObstacle draws a random row and column per try until it hits a free
 * cell or runs out of tries. The tests read the outcome from the pixels, the generator and the
 * count of tries, which is back at 0 after each call.
 */
#include "play_fixture.hpp"
#include "rules/pieces.hpp"
#include "rules/playfield.hpp"

namespace {

using Playfield = PlayTest;

void enterBothPieces(Game& game) {
    for (const Player player : {Red, Purple})
        placePiece(game, player, entryX(player), EntryY);
}

// An obstacle is recognised by the colour of its top-left pixel, 11. The cells come out sorted by
// column, then row, the order of the set they are taken from.
std::vector<Place> obstacles(const Screen& screen) {
    std::vector<Place> found;
    for (const auto& [cell, kind] : fieldCells(screen))
        if (kind == 'O')
            found.push_back(cell);
    return found;
}

} // namespace

TEST_F(Playfield, BordersAreGreyBevelledCellsAcrossTheWidth) {
    fillBox(s, 0, 0, 319, 199, 9); // the screen is cleared first
    enterBothPieces(g);
    // The fixture starts in Playing, so another state is needed here to see the change.
    g.GameState = NewGameWanted;
    setUpPlayfield(g);
    EXPECT_EQ(g.GameState, Playing);
    for (const int row : {4, 20})
        for (int column = 0; column < 40; ++column) {
            const int x = 8 * column, y = 8 * row;
            EXPECT_EQ(pixel(s, x, y), 7);
            EXPECT_EQ(pixel(s, x + 7, y + 7), 7);
            EXPECT_EQ(pixel(s, x + 1, y + 3), 0);
            EXPECT_EQ(pixel(s, x + 3, y + 1), 0);
            EXPECT_EQ(pixel(s, x + 6, y + 3), 15);
            EXPECT_EQ(pixel(s, x + 3, y + 6), 15);
            EXPECT_EQ(cellCentre(s, column, row), 7);
        }
    EXPECT_TRUE(fieldCells(s).empty()); // the first pieces are not drawn
    // Row 20 ends at pixel 167; everything below it must have lost the 9 it was filled with.
    for (int y = 168; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(pixel(s, x, y), 0);
}

TEST_F(Playfield, EachPlayerGetsAFirstShapeRedFirst) {
    g.Level = 2;
    g.Pieces[Red].nextShape = 1;
    g.Pieces[Purple].nextShape = 2;
    enterBothPieces(g);
    setUpPlayfield(g);
    EXPECT_EQ(g.Pieces[Red].shape, 1);
    EXPECT_EQ(g.Pieces[Purple].shape, 2);
    EXPECT_EQ(filledPlaces(g.Pieces[Red]), (std::set<Place>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    for (const Player player : {Red, Purple}) {
        EXPECT_EQ(g.Pieces[player].x, entryX(player));
        EXPECT_EQ(g.Pieces[player].y, EntryY);
        // The waiting shape has become the current one, and a new one was drawn from 0 up to the
        // level, 2.
        EXPECT_LE(g.Pieces[player].nextShape, 2);
    }
    int previewFrames[2] = {0, 0}; // both previews drawn
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 320; ++x)
            if (const int p = pixel(s, x, y); p == 4 || p == 5)
                ++previewFrames[x < 160 ? 0 : 1];
    EXPECT_GT(previewFrames[0], 0);
    EXPECT_GT(previewFrames[1], 0);
}

TEST_F(Playfield, ElevenDistinctObstaclesFromLevelThreeInTheMiddleColumns) {
    for (const float level : {0.0f, 2.0f, 3.0f, 6.0f, 10.0f})
        for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
            TestGame fresh;
            Game& game = fresh.game;
            game.Generator.seed(seed);
            game.Level = level;
            enterBothPieces(game);
            setUpPlayfield(game);
            const auto found = obstacles(fresh.screen());
            // Cells are counted, not calls, so two obstacles on the same cell would give fewer
            // than 11.
            EXPECT_EQ(found.size(), level >= 3 ? 11u : 0u) << level << ' ' << seed;
            for (const auto& [column, row] : found) {
                EXPECT_GE(column, 10);
                EXPECT_LE(column, 29);
            }
            EXPECT_EQ(fieldCells(fresh.screen()).size(), found.size()); // nothing else
            EXPECT_EQ(game.obstacleTries, 0);
        }
}

TEST_F(Playfield, AnObstacleIsALightCyanBevelledCell) {
    placeObstacle(g);
    const auto found = obstacles(s);
    ASSERT_EQ(found.size(), 1u);
    const int x = 8 * found[0].first, y = 8 * found[0].second;
    for (int k = 2; k <= 5; ++k)
        EXPECT_EQ(pixel(s, x + k, y + k), 11);
    // Frame and centre share one colour, unlike a piece cell with its frame of 4 or 5 and a random
    // centre.
    EXPECT_EQ(pixel(s, x, y), 11);
    EXPECT_EQ(pixel(s, x + 7, y), 11);
    EXPECT_EQ(pixel(s, x + 1, y + 2), 0);
    EXPECT_EQ(pixel(s, x + 6, y + 2), 15);
}

TEST_F(Playfield, AFullZoneTakesNoObstacleAfter101Tries) {
    // The box covers columns 10 to 29 and rows 5 to 19, the 20 * 15 = 300 cells an obstacle may
    // take.
    fillBox(s, 80, 40, 239, 159, 2);
    const auto before = s.Pixels;
    TestGame reference;
    for (int draw = 0; draw < 2 * 101; ++draw)
        randomUnit(reference.game);
    g.obstacleTries = 0;
    placeObstacle(g);
    EXPECT_EQ(s.Pixels, before);
    EXPECT_EQ(g.obstacleTries, 0);
    EXPECT_EQ(g.Generator, reference.game.Generator); // a row and a column per try
    placeObstacle(g);                                 // and the next call has its 101 tries again
    // With a count left over from the first call, the second would give up early and its generator
    // would fall short of the 404 values drawn here.
    for (int draw = 0; draw < 2 * 101; ++draw)
        randomUnit(reference.game);
    EXPECT_EQ(g.Generator, reference.game.Generator);
}

TEST_F(Playfield, TheLastFreeCellIsFoundWithinTheTries) {
    fillBox(s, 80, 40, 239, 159, 2);
    fillCell(s, 12, 7, 0);
    int placed = 0;
    // One call finds the cell with a chance of about 29 in 100, too little to rely on; 40 calls
    // make 4040 tries.
    for (int call = 0; call < 40 && placed == 0; ++call) {
        placeObstacle(g);
        placed = cellKind(s, 12, 7) == 'O';
    }
    EXPECT_EQ(placed, 1); // 1 in 300 per try: some call among 40 finds it
    EXPECT_EQ(g.obstacleTries, 0);
}
