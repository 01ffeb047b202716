/*
 * Matches text cells against the font pixel by pixel, finding a pixel at y * Width + x.
 */
#include "support/screen_reading.hpp"

#include <cstddef>

#include "platform/screen/font.hpp"
#include "platform/screen/screen.hpp"

int pixel(const Screen& screen, int x, int y) {
    return screen.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.Width) +
                         static_cast<std::size_t>(x)];
}

bool showsGlyph(const Screen& screen, int row, int column, char character) {
    const Glyph& glyph = glyphFor(character);
    // A glyph has 8 rows, so a taller cell repeats them: at height 16, y = 5 reads glyph row 5 / 2
    // = 2.
    const int height = cellHeight(screen), repeat = height / 8;
    const int left = (column - 1) * 8, top = (row - 1) * height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool lit = (glyph[static_cast<std::size_t>(y / repeat)] >> (7 - x)) & 1;
            if (lit != (pixel(screen, left + x, top + y) != 0))
                return false;
        }
    return true;
}
