/*
 * Paints the controllers' hints into the bottom of a surface and tells how high that band must be.
 * Both the height and the drawing come from layOutHints, so the height given to drawHintStrip has
 * to be worked out for the same hints and surface size, or the rows will not match the band.
 */
#include "hosts/sdl/hint_strip.hpp"

#include <SDL.h>

#include <algorithm>

#include "hosts/sdl/hint_layout.hpp"
#include "platform/screen/font.hpp"

void drawBandText(SDL_Surface* surface, const std::string& text, int x, int y, int scale,
                  std::uint32_t colour) {
    for (const char c : text) {
        const Glyph& glyph = glyphFor(c);
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                if ((glyph[std::size_t(row)] & (0x80 >> column)) != 0) {
                    // The highest bit of a glyph row is its leftmost pixel, and each set bit
                    // becomes a square of scale by scale; clear bits leave the background as it
                    // was.
                    SDL_Rect dot{x + column * scale, y + row * scale, scale, scale};
                    SDL_FillRect(surface, &dot, colour);
                }
        x += 8 * scale;
    }
}

int hintStripHeight(int windowWidth, int windowHeight) {
    // In a window 30 pixels high the quarter wins: 7 rather than 10.
    return std::min(10 * hintScale(windowWidth, windowHeight), windowHeight / 4);
}

int hintStripHeight(const ControllerHints& hints, int windowWidth, int windowHeight) {
    const int height = layOutHints(hints, windowWidth, windowHeight).Height;
    return std::min(height, std::max(hintStripHeight(windowWidth, windowHeight), windowHeight / 4));
}

void drawHintStrip(SDL_Surface* surface, const ControllerHints& hints, int height) {
    const int top = surface->h - height;
    SDL_Rect band{0, top, surface->w, height};
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    SDL_FillRect(surface, &band, black);
    const HintLayout layout = layOutHints(hints, surface->w, surface->h);
    const int scale = layout.Scale;
    for (const PlacedHint& hint : layout.Places) {
        const int width = static_cast<int>(hint.Text.size()) * 8 * scale;
        if (hint.Chosen) {
            // The white cell reaches half a character past the text on both sides, and starts one
            // scaled pixel above it to fill the whole row.
            SDL_Rect cell{hint.X - 4 * scale, top + hint.Y - scale, width + 8 * scale, 10 * scale};
            SDL_FillRect(surface, &cell, SDL_MapRGB(surface->format, 255, 255, 255));
        }
        const Uint32 colour = hint.Chosen ? black : SDL_MapRGB(surface->format, 170, 170, 170);
        drawBandText(surface, hint.Text, hint.X, top + hint.Y, scale, colour);
    }
}
