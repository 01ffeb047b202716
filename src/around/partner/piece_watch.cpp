#include "around/partner/piece_watch.hpp"

#include <algorithm>
#include <vector>

namespace {

constexpr int PreviewX[] = {100, 200};
constexpr int EntryReach = 3; // a piece moved back this many columns toward its entry is new
// A piece in play walks once a cycle, and the slowest cycle is shorter than this: what stood
// still longer has landed.
constexpr double StillSeconds = 1.2;

int centre(const Screen& screen, int column, int row) {
    return pixelAt(screen, 8 * column + 4, 8 * row + 4);
}

// Nearest the entry first: red enters at the left, purple at the right.
int towardEntry(int column, Player player) {
    return player == Red ? column : FieldColumns - 1 - column;
}

// A cell drawn anew may get the colour it had by chance, and then looks unchanged: the piece
// also takes the cells beside it that changed within its last cycle, as long as it still fits
// a piece's box.
std::vector<CellPlace> withUnchangedCells(const PieceWatch& watch, std::vector<CellPlace> piece,
                                          double latest) {
    const auto inPiece = [&](int column, int row) {
        return std::any_of(piece.begin(), piece.end(), [&](const CellPlace& place) {
            return place.Column == column && place.Row == row;
        });
    };
    for (std::size_t at = 0; at < piece.size(); ++at)
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr) {
                const int column = piece[at].Column + dc;
                const int row = piece[at].Row + dr;
                const int fieldRow = row - FieldTopRow;
                if (column < 0 || column >= FieldColumns || fieldRow < 0 || fieldRow >= FieldRows ||
                    watch.Seen[fieldRow][column] == 0 ||
                    watch.ChangedAt[fieldRow][column] < latest - StillSeconds ||
                    inPiece(column, row))
                    continue;
                piece.push_back({column, row});
                PieceCells cells;
                if (!cellsOf(piece, cells))
                    piece.pop_back();
            }
    return piece;
}

// The cells of the last drawing, those of them within a piece's reach of the one nearest the
// colour's entry.
std::vector<CellPlace> lastDrawn(const PieceWatch& watch, Player player, double now) {
    double latest = -1;
    for (int row = 0; row < FieldRows; ++row)
        for (int column = 0; column < FieldColumns; ++column)
            if (watch.Seen[row][column] != 0)
                latest = std::max(latest, watch.ChangedAt[row][column]);
    std::vector<CellPlace> drawn;
    if (latest < now - StillSeconds)
        return drawn; // only landed blocks: the piece is not drawn
    for (int row = 0; row < FieldRows; ++row)
        for (int column = 0; column < FieldColumns; ++column)
            if (watch.Seen[row][column] != 0 &&
                watch.ChangedAt[row][column] >= latest - OneDrawingSeconds)
                drawn.push_back({column, row + FieldTopRow});
    if (drawn.empty())
        return drawn;
    const CellPlace nearest = *std::min_element(drawn.begin(), drawn.end(), [&](auto a, auto b) {
        return towardEntry(a.Column, player) < towardEntry(b.Column, player);
    });
    std::vector<CellPlace> piece;
    for (const CellPlace& place : drawn)
        if (towardEntry(place.Column, player) - towardEntry(nearest.Column, player) <= 3 &&
            std::abs(place.Row - nearest.Row) <= 3)
            piece.push_back(place);
    const int top = std::min_element(piece.begin(), piece.end(), [](auto a, auto b) {
                        return a.Row < b.Row;
                    })->Row;
    std::erase_if(piece, [&](const CellPlace& place) { return place.Row > top + 3; });
    return withUnchangedCells(watch, piece, latest);
}

} // namespace

std::uint32_t previewPlaces(const Screen& screen, Player player) {
    std::uint32_t places = 0;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            if (pixelAt(screen, PreviewX[player] + 8 * i + 4, 8 * j + 4) != 0)
                places |= std::uint32_t{1} << (5 * i + j);
    return places;
}

void watch(PieceWatch& watch, const Screen& screen, Player player, double now) {
    for (int row = 0; row < FieldRows; ++row)
        for (int column = 0; column < FieldColumns; ++column) {
            const int shown = cellOfColour(screen, column, row + FieldTopRow, player)
                                  ? 256 + centre(screen, column, row + FieldTopRow)
                                  : 0;
            if (shown != watch.Seen[row][column]) {
                watch.Seen[row][column] = shown;
                watch.ChangedAt[row][column] = now;
            }
        }
    // Every drawing of the preview gives its cells new colours.
    std::uint32_t preview = 0;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            preview = preview * 31 + static_cast<std::uint32_t>(
                                         pixelAt(screen, PreviewX[player] + 8 * i + 4, 8 * j + 4));
    watch.PreviewChanged = preview != watch.PreviewSeen;
    watch.PreviewSeen = preview;

    PieceCells cells;
    const bool seen = cellsOf(lastDrawn(watch, player, now), cells);
    const std::optional<PieceCells> before = watch.Piece;
    watch.Piece = seen ? std::optional(cells) : std::nullopt;
    if (!seen) {
        watch.NewPiece = false;
        return;
    }
    const auto entrySide = [&](const PieceCells& c) {
        return player == Red ? c.Left : FieldColumns - 1 - c.Left;
    };
    watch.NewPiece = !before || entrySide(cells) < entrySide(*before) - EntryReach;
}
