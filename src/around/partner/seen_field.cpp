/*
 * Reads play off the pixels alone, sampling a few points of each 8x8 cell: the centre tells
 * whether it is filled, two opposite corners whose frame it has.
 */
#include "around/partner/seen_field.hpp"

namespace {

constexpr int BorderColor = 7;
constexpr int BorderRows[] = {4, 20};

int centre(const Screen& screen, int column, int row) {
    return pixelAt(screen, 8 * column + 4, 8 * row + 4);
}

} // namespace

bool showsPlayfield(const Screen& screen) {
    if (screen.Mode != ScreenMode::GraphicsMode)
        return false;
    // One sampled point of another colour in either row is enough to say that play is not on.
    for (const int row : BorderRows)
        for (int column = 0; column < FieldColumns; ++column)
            if (centre(screen, column, row) != BorderColor ||
                pixelAt(screen, 8 * column, 8 * row) != BorderColor)
                return false;
    return true;
}

bool cellFilled(const Screen& screen, int column, int row) {
    return centre(screen, column, row) != 0;
}

bool cellOfColour(const Screen& screen, int column, int row, Player player) {
    return pixelAt(screen, 8 * column, 8 * row) == 4 + player &&
           pixelAt(screen, 8 * column + 7, 8 * row + 7) == 4 + player &&
           cellFilled(screen, column, row);
}

Field fieldOf(const Screen& screen) {
    Field field;
    // Screen rows 5 to 19 become indexes 0 to 14; the border rows stay out.
    for (int row = FieldTopRow; row <= FieldBottomRow; ++row)
        for (int column = 0; column < FieldColumns; ++column)
            field.Filled[row - FieldTopRow][column] = cellFilled(screen, column, row);
    return field;
}
