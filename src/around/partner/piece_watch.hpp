#pragma once
// Telling a colour's piece in play from its landed blocks by watching the screen: every move
// draws the piece anew, with new colours in its cells, while landed blocks stay as they are. The
// piece is what changed last, nearest the colour's entry.
#include <array>
#include <cstdint>
#include <optional>

#include "around/partner/piece_cells.hpp"
#include "around/partner/seen_field.hpp"

struct PieceWatch {
    // For every cell of the field: its centre colour when it shows a block of the colour
    // (0 otherwise), and the game time it last changed.
    std::array<std::array<int, FieldColumns>, FieldRows> Seen{};
    std::array<std::array<double, FieldColumns>, FieldRows> ChangedAt{};
    std::uint32_t PreviewSeen = 0;   // the colours of the preview at the last look
    bool PreviewChanged = false;     // it changed at the last look: a new piece came in
    std::optional<PieceCells> Piece; // where the piece was seen at the last look
    bool NewPiece = false;           // the last look saw a piece come in
};

// Cells that changed this close together belong to one drawing.
inline constexpr double OneDrawingSeconds = 0.04;

// Looks at the screen at game time `now`.
void watch(PieceWatch& watch, const Screen& screen, Player player, double now);
// The preview: the shape drawn at the colour's preview place, as filled grid places.
std::uint32_t previewPlaces(const Screen& screen, Player player);
