#include "rules/shapes.hpp"

#include <array>
#include <cmath>

#include "platform/screen/screen.hpp"
#include "rules/piece_drawing.hpp"

namespace {

struct GridPlace {
    int i; // column, to the right
    int j; // row, downward
};

struct ShapeEntry {
    int size;                       // highest grid index in use
    int count;                      // filled cells listed, or random cells drawn for 9 and 10
    std::array<GridPlace, 5> cells; // the filled places of shapes 0 to 8
    bool random;                    // a design drawn anew at every build
};

// clang-format off
constexpr ShapeEntry Shapes[] = {
    {1, 3, {{{0, 0}, {0, 1}, {1, 1}}},                 false}, // X. / XX
    {1, 4, {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}},         false}, // XX / XX
    {2, 4, {{{1, 0}, {0, 1}, {1, 1}, {1, 2}}},         false}, // .X. / XX. / .X.
    {3, 4, {{{1, 0}, {1, 1}, {1, 2}, {1, 3}}},         false}, // .X.. / .X.. / .X.. / .X..
    {3, 4, {{{1, 0}, {1, 1}, {2, 1}, {2, 2}}},         false}, // .X.. / .XX. / ..X. / ....
    {2, 4, {{{0, 0}, {1, 0}, {1, 1}, {1, 2}}},         false}, // XX. / .X. / .X.
    {2, 4, {{{1, 0}, {2, 0}, {1, 1}, {1, 2}}},         false}, // .XX / .X. / .X.
    {2, 5, {{{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}}, false}, // .X. / XXX / .X.
    {2, 5, {{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}}, false}, // X.. / XXX / X..
    {2, 3, {},                                         true},  // 3 random cells in 3x3
    {3, 4, {},                                         true},  // 4 random cells in 4x4
};
// clang-format on

constexpr float PreviewY = 0;

struct PreviewArea {
    float pieceX;      // where the preview piece stands
    float left, right; // the strip cleared, pixel rows 0 to 31
};

constexpr PreviewArea PreviewAreas[] = {
    {100, 0, 159},
    {200, 160, 320},
};

int randomBelow(Game& game, int n) {
    return static_cast<int>(std::floor(randomUnit(game) * static_cast<float>(n)));
}

void showPreview(Game& game, Player player) {
    Piece& piece = game.Pieces[player];
    const PreviewArea& area = PreviewAreas[player];
    const float x = piece.x, y = piece.y;
    piece.x = area.pieceX;
    fillBox(game, area.left, 0, area.right, 31, 0);
    piece.y = PreviewY;
    buildShape(game, player, piece.nextShape);
    drawPiece(game, player);
    piece.x = x;
    piece.y = y;
}

} // namespace

void buildShape(Game& game, Player player, int shape) {
    Piece& piece = game.Pieces[player];
    const ShapeEntry& entry = Shapes[shape];
    piece.cells = {};
    piece.size = entry.size;
    if (!entry.random) {
        for (int k = 0; k < entry.count; ++k)
            piece.cells[entry.cells[k].i][entry.cells[k].j] = 2;
        return;
    }
    const int n = entry.size + 1;
    for (int k = 0; k < entry.count; ++k) {
        const int i = randomBelow(game, n);
        const int j = randomBelow(game, n);
        piece.cells[i][j] = 2;
    }
}

void nextPiece(Game& game, Player player) {
    Piece& piece = game.Pieces[player];
    const int r = static_cast<int>(std::floor(randomUnit(game) * (game.Level + 1)));
    if (game.Level >= 6) {
        buildShape(game, player, r);
        return;
    }
    piece.shape = piece.nextShape;
    piece.nextShape = r;
    showPreview(game, player);
    buildShape(game, player, piece.shape);
}
