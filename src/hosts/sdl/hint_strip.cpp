/*
 * Draws the controller hints as a row of equal cells along the bottom of a surface, with 8 x 8
 * glyphs enlarged by a whole factor. hintStripHeight sets the band's height from the window's
 * size, and drawHintStrip works the scale back out of that height, so both must keep to ten pixels
 * for each step of scale.
 */
#include "hosts/sdl/hint_strip.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/screen/font.hpp"

namespace {

// A 1280 x 720 window gives min(4, 7) = 4; a tiny one still gets 1, not 0.
int scaleFor(int windowWidth, int windowHeight) {
    return std::max(1, std::min(windowWidth / 320, windowHeight / 100));
}

void drawText(SDL_Surface* surface, const std::string& text, int x, int y, int scale,
              Uint32 colour) {
    for (const char c : text) {
        const Glyph& glyph = glyphFor(c);
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                if ((glyph[std::size_t(row)] & (0x80 >> column)) != 0) {
                    // The highest bit of a glyph's row is its leftmost dot.
                    SDL_Rect dot{x + column * scale, y + row * scale, scale, scale};
                    SDL_FillRect(surface, &dot, colour);
                }
        x += 8 * scale;
    }
}

} // namespace

int hintStripHeight(int windowWidth, int windowHeight) {
    // The quarter matters only in very low windows: a height of 30 gives min(10, 7) = 7.
    return std::min(10 * scaleFor(windowWidth, windowHeight), windowHeight / 4);
}

void drawHintStrip(SDL_Surface* surface, const ControllerHints& hints, int height) {
    const int top = surface->h - height;
    SDL_Rect band{0, top, surface->w, height};
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    SDL_FillRect(surface, &band, black);
    if (hints.Items.empty())
        return;
    const int scale = std::max(1, height / 10);
    const int cells = static_cast<int>(hints.Items.size());
    const int cellWidth = surface->w / cells;
    for (int i = 0; i < cells; ++i) {
        const bool chosen = i == hints.Chosen;
        std::string text = asciiOf(hints.Items[std::size_t(i)]);
        // Cuts the text to one glyph less than fits: a 320 pixel cell at scale 4 takes 320 / 32 -
        // 1 = 9 characters.
        text.resize(std::min<std::size_t>(text.size(),
                                          std::size_t(std::max(0, cellWidth / (8 * scale) - 1))));
        const int x = i * cellWidth;
        if (chosen) {
            SDL_Rect cell{x + scale, top, cellWidth - 2 * scale, height};
            SDL_FillRect(surface, &cell, SDL_MapRGB(surface->format, 255, 255, 255));
        }
        const int textX = x + (cellWidth - static_cast<int>(text.size()) * 8 * scale) / 2;
        const Uint32 colour = chosen ? black : SDL_MapRGB(surface->format, 170, 170, 170);
        drawText(surface, text, textX, top + scale, scale, colour);
    }
}
