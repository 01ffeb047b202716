/*
 * Turns a piece record into the cells it covers on the screen, and such cells back into a piece
 * record. Both ways go through gridCells, whose pattern does not depend on where the piece stands,
 * so patterns compare directly. The way back borrows the game's own piece of that colour to build
 * and turn shapes, and restores it before returning.
 */
#include "around/partner/piece_cells.hpp"

#include <algorithm>

#include "rules/pieces.hpp"
#include "rules/rotation.hpp"
#include "rules/shapes.hpp"

namespace {

constexpr int TableShapes = 9; // shapes 0 to 8; 9 and 10 are drawn anew each time
constexpr int Side = 5;

std::uint32_t bit(int column, int row) {
    // Column 1, row 2 is bit 7; the 25 places fit in 32 bits.
    return std::uint32_t{1} << (Side * column + row);
}

// The grid's pattern, and where its first filled column and row lie in it.
PieceCells gridCells(const Piece& piece) {
    std::vector<CellPlace> places;
    for (int i = 0; i <= piece.size; ++i)
        for (int j = 0; j <= piece.size; ++j)
            if (piece.cells[i][j] == 2)
                places.push_back({i, j});
    PieceCells cells;
    cellsOf(places, cells);
    return cells;
}

} // namespace

bool cellsOf(const std::vector<CellPlace>& places, PieceCells& cells) {
    if (places.empty())
        return false;
    const auto [left, right] = std::minmax_element(
        places.begin(), places.end(), [](auto a, auto b) { return a.Column < b.Column; });
    const auto [top, bottom] = std::minmax_element(places.begin(), places.end(),
                                                   [](auto a, auto b) { return a.Row < b.Row; });
    // Columns 3 to 7 fit, 3 to 8 do not; on failure the caller's cells are left untouched.
    if (right->Column - left->Column >= Side || bottom->Row - top->Row >= Side)
        return false;
    // Starts from an empty pattern, whatever the caller passed in.
    cells = {0, left->Column, top->Row};
    for (const CellPlace& place : places)
        cells.Pattern |= bit(place.Column - cells.Left, place.Row - cells.Top);
    return true;
}

PieceCells cellsOf(const Piece& piece) {
    PieceCells cells = gridCells(piece);
    cells.Left += static_cast<int>(piece.x) / 8;
    cells.Top += static_cast<int>(piece.y) / 8;
    return cells;
}

Piece pieceShowing(Game& game, Player player, const PieceCells& cells) {
    Piece& trial = game.Pieces[player];
    const Piece kept = trial;
    Piece found;
    bool matched = false;
    for (int shape = 0; shape < TableShapes; ++shape) {
        buildShape(game, player, shape);
        for (int turn = 0; turn < 4; ++turn, rotateCells(game, player)) {
            const PieceCells grid = gridCells(trial);
            if (grid.Pattern != cells.Pattern)
                continue;
            Piece candidate = trial;
            // Takes off the grid's own offset, which cellsOf adds again: cells at column 12 and a
            // grid starting at 1 give x 88, and 88 / 8 + 1 is 12.
            candidate.x = static_cast<float>(8 * (cells.Left - grid.Left));
            candidate.y = static_cast<float>(8 * (cells.Top - grid.Top));
            // The first match stands until one at the entry column replaces it.
            if (!matched || candidate.x == entryX(player))
                found = candidate;
            matched = true;
        }
    }
    trial = kept;
    if (matched)
        return found;
    // A random design: its grid is the cells themselves.
    found.cells = {};
    for (int i = 0; i < Side; ++i)
        for (int j = 0; j < Side; ++j)
            if ((cells.Pattern & bit(i, j)) != 0) {
                found.cells[i][j] = 2;
                // gridCells reads up to and including size, so it must reach the furthest filled
                // column or row.
                found.size = std::max({found.size, i, j});
            }
    found.x = static_cast<float>(8 * cells.Left);
    found.y = static_cast<float>(8 * cells.Top);
    return found;
}
