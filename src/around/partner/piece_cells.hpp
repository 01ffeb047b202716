#pragma once
// The cells a piece covers on the screen, as a pattern at a place: what a person sees of it.
#include <cstdint>
#include <vector>

#include "rules/game.hpp"

struct CellPlace {
    int Column = 0;
    int Row = 0;
};

// A pattern of at most 5x5 cells, bit 5 * column + row counted from its top-left corner.
struct PieceCells {
    std::uint32_t Pattern = 0;
    int Left = 0; // the leftmost column it covers
    int Top = 0;  // the top row it covers
    bool operator==(const PieceCells&) const = default;
};

// None when the cells do not fit in 5x5, or there are none.
bool cellsOf(const std::vector<CellPlace>& places, PieceCells& cells);
PieceCells cellsOf(const Piece& piece);
// The piece record that shows these cells: a shape of the table turned as often as needed, or
// the cells as they are when no shape matches. Where two turns show the same cells, the one
// standing at the colour's entry column is taken. Uses the game's shape builder.
Piece pieceShowing(Game& game, Player player, const PieceCells& cells);
