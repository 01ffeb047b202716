/*
 * Places, tests, draws and erases a piece directly on the screen, whose pixels are the only record
 * of what is occupied. testFit therefore needs the piece erased first, or it would collide with
 * itself; the caller draws it again afterwards.
 */
#include "rules/piece_drawing.hpp"

#include "platform/screen/rounding.hpp"
#include "platform/screen/screen.hpp"

namespace {

constexpr float CellSize = 8;

int frameColor(Player player) {
    return 4 + player;
}

// Calls visit(cx, cy) for the top-left pixel of every filled place, column by column.
template <typename Visit> void forEachFilled(const Piece& piece, Visit visit) {
    for (int i = 0; i <= piece.size; ++i)
        for (int j = 0; j <= piece.size; ++j)
            if (piece.cells[i][j] == 2)
                visit(piece.x + CellSize * static_cast<float>(i),
                      piece.y + CellSize * static_cast<float>(j));
}

} // namespace

void enterAgain(Piece& piece, Player player) {
    piece.x = entryX(player);
    piece.y = EntryY;
}

float entryX(Player player) {
    return static_cast<float>(player) * 280 + 8;
}

// One pixel at the centre of each 8-pixel cell stands for the whole cell, and any colour but 0
// blocks. The result stays in piece.fits until the next test.
void testFit(Game& game, Player player) {
    Piece& piece = game.Pieces[player];
    piece.fits = 1;
    for (int i = 0; i <= piece.size; ++i)
        for (int j = 0; j <= piece.size; ++j) {
            const int under =
                pixelAt(game, piece.x + 4 + CellSize * float(i), piece.y + 4 + CellSize * float(j));
            if (under != 0 && piece.cells[i][j] == 2)
                piece.fits = 0;
        }
}

void drawPiece(Game& game, Player player) {
    forEachFilled(game.Pieces[player], [&](float cx, float cy) {
        // The frame comes first because its colour, 4 for red and 5 for purple, is where the flood
        // fill stops.
        drawBox(game, cx, cy, cx + 7, cy + 7, frameColor(player));
        // A random 0.5 gives 0.5 * 254 + 1 = 128. The lowest result is 1, so a filled cell is
        // never given the 0 that means empty.
        const auto fill = static_cast<int>(roundToEven(randomUnit(game) * 254.0f + 1.0f));
        floodFill(game, cx + 1, cy + 1, fill, frameColor(player));
        drawBevel(game, cx, cy);
    });
}

void erasePiece(Game& game, Player player) {
    // Only filled places are cleared; neighbours that reach into the empty corners of the grid
    // stay.
    forEachFilled(game.Pieces[player],
                  [&](float cx, float cy) { fillBox(game, cx, cy, cx + 7, cy + 7, 0); });
}
