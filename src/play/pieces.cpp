#include "play/pieces.hpp"

#include "platform/screen/rounding.hpp"
#include "platform/screen/screen.hpp"
#include "play/rotation.hpp"
#include "play/shapes.hpp"
#include "play/walls.hpp"

namespace {

constexpr float CellSize = 8;
constexpr float CrossingPenalty = 40;
constexpr float RedLastX = 288;   // a red piece walking past this has crossed the field
constexpr float PurpleFirstX = 8; // and a purple piece walking below this

int frameColor(Player player) {
    return 4 + player;
}

// Walking direction: red to the right, purple to the left.
float walkStep(Player player) {
    return player == Red ? CellSize : -CellSize;
}

bool hasCrossed(const Piece& piece, Player player) {
    return player == Purple ? piece.x < PurpleFirstX : piece.x > RedLastX;
}

// Calls visit(cx, cy) for the top-left pixel of every filled place, column by column.
template <typename Visit> void forEachFilled(const Piece& piece, Visit visit) {
    for (int i = 0; i <= piece.size; ++i)
        for (int j = 0; j <= piece.size; ++j)
            if (piece.cells[i][j] == 2)
                visit(piece.x + CellSize * static_cast<float>(i),
                      piece.y + CellSize * static_cast<float>(j));
}

// The piece stays drawn where it stood and the next one enters; true when its entry is blocked.
bool landPiece(Game& game, Player player, float lastX) {
    Piece& piece = game.Pieces[player];
    piece.x = lastX;
    drawPiece(game, player);
    enterAgain(piece, player);
    game.Score = game.Score + game.Level;
    nextPiece(game, player);
    testFit(game, player);
    if (piece.fits == 0)
        return true;
    scanWalls(game, player);
    return false;
}

// The piece walked past the far side: it vanishes and costs points. True when the entry of the
// next one is blocked.
bool applyCrossingPenalty(Game& game, Player player) {
    Piece& piece = game.Pieces[player];
    enterAgain(piece, player);
    game.Score = game.Score - CrossingPenalty;
    if (game.Score < 0)
        game.Score = 0;
    nextPiece(game, player);
    testFit(game, player);
    return piece.fits == 0;
}

} // namespace

void enterAgain(Piece& piece, Player player) {
    piece.x = entryX(player);
    piece.y = EntryY;
}

float entryX(Player player) {
    return static_cast<float>(player) * 280 + 8;
}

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
        drawBox(game, cx, cy, cx + 7, cy + 7, frameColor(player));
        const auto fill = static_cast<int>(roundToEven(randomUnit(game) * 254.0f + 1.0f));
        floodFill(game, cx + 1, cy + 1, fill, frameColor(player));
        drawBevel(game, cx, cy);
    });
}

void erasePiece(Game& game, Player player) {
    forEachFilled(game.Pieces[player],
                  [&](float cx, float cy) { fillBox(game, cx, cy, cx + 7, cy + 7, 0); });
}

void movePiece(Game& game, Player player, float step) {
    Piece& piece = game.Pieces[player];
    const float lastY = piece.y;
    erasePiece(game, player);
    piece.y = piece.y + step;
    testFit(game, player);
    if (piece.fits == 0)
        piece.y = lastY;
    drawPiece(game, player);
}

bool walkPiece(Game& game, Player player) {
    Piece& piece = game.Pieces[player];
    const float lastX = piece.x;
    erasePiece(game, player);
    piece.x = piece.x + walkStep(player);
    testFit(game, player);
    if (piece.fits == 0)
        return landPiece(game, player, lastX);
    if (hasCrossed(piece, player))
        return applyCrossingPenalty(game, player);
    drawPiece(game, player);
    return false;
}

bool slidePiece(Game& game, Player player) {
    while (game.Pieces[player].x != entryX(player))
        if (walkPiece(game, player))
            return true;
    return false;
}

void rotatePiece(Game& game, Player player) {
    erasePiece(game, player);
    rotateCells(game, player);
    testFit(game, player);
    if (game.Pieces[player].fits == 0)
        for (int turn = 0; turn < 3; ++turn)
            rotateCells(game, player);
    drawPiece(game, player);
}
