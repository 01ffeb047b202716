#pragma once
// What a person sees of play: whether the playfield is up, which cells of the field are filled
// and which show a piece of one colour.
#include <array>

#include "platform/screen/screen.hpp"
#include "rules/game.hpp"

inline constexpr int FieldColumns = 40;
inline constexpr int FieldTopRow = 5;
inline constexpr int FieldBottomRow = 19;
inline constexpr int FieldRows = FieldBottomRow - FieldTopRow + 1;

// The filled cells of the field, [row - FieldTopRow][column].
struct Field {
    std::array<std::array<bool, FieldColumns>, FieldRows> Filled{};
};

// Play is on: the 320x200 screen with the grey border rows 4 and 20 across its whole width.
bool showsPlayfield(const Screen& screen);
// A cell is filled when its centre is not black.
bool cellFilled(const Screen& screen, int column, int row);
// A cell drawn as a block of that colour: framed in red or purple, its centre not black.
bool cellOfColour(const Screen& screen, int column, int row, Player player);
Field fieldOf(const Screen& screen);
