/*
 * Lays out and draws lines of text in the band at the bottom of the window. layOutTextBand picks
 * the scale, wraps the lines and places the cursor relative to the band's corner; drawTextBand
 * runs it again for the surface's size and paints the result. The height passed for drawing should
 * therefore be the layout's own for that size.
 */
#include "hosts/sdl/text_band.hpp"

#include <SDL.h>

#include <algorithm>

#include "hosts/sdl/hint_layout.hpp"
#include "hosts/sdl/hint_strip.hpp"

namespace {

constexpr int WidestRow = 54; // characters that a row holds at least, at its scale

// `line` cut into rows of at most `columns` characters, at spaces where it can be.
std::vector<std::string> wrapped(std::string line, std::size_t columns) {
    std::vector<std::string> rows;
    // Each pass must shorten the line, so columns has to be at least 1.
    while (line.size() > columns) {
        // The search includes the character just past the row, so "one two three" at 7 columns
        // gives a full "one two", then "three".
        std::size_t cut = line.rfind(' ', columns);
        if (cut == std::string::npos || cut == 0)
            cut = columns;
        rows.push_back(line.substr(0, cut));
        const std::size_t next = line.find_first_not_of(' ', cut);
        line.erase(0, next == std::string::npos ? line.size() : next);
    }
    rows.push_back(line);
    return rows;
}

} // namespace

TextBandLayout layOutTextBand(const TextBand& band, int windowWidth, int windowHeight) {
    TextBandLayout layout;
    // 1920 x 1080 gives 1920 / 448 = 4, below the hints' 6, and so 58 columns. Under 448 pixels
    // the scale stays 1 and rows hold fewer than 54.
    layout.Scale =
        std::clamp(windowWidth / (8 * (WidestRow + 2)), 1, hintScale(windowWidth, windowHeight));
    const int cell = 8 * layout.Scale;
    const std::size_t columns = std::size_t(std::max(1, windowWidth / cell - 2));
    const int left = cell;
    int y = layout.Scale;
    for (std::size_t at = 0; at < band.Lines.size(); ++at) {
        const std::string& line = band.Lines[at];
        if (at != band.CursorLine) {
            for (std::string& row : wrapped(line, columns)) {
                layout.Rows.push_back({left, y, std::move(row)});
                y += 10 * layout.Scale;
            }
            continue;
        }
        // The cursor's line shows the columns around it.
        const std::size_t cursor = std::min(band.CursorColumn, line.size());
        // With 58 columns and the cursor at 60, the row starts at 3 and the cursor sits in its
        // last cell, 57.
        const std::size_t first = cursor >= columns ? cursor - columns + 1 : 0;
        layout.Rows.push_back({left, y, line.substr(first, columns)});
        layout.Cursor = band.CursorShown;
        layout.CursorX = left + int(cursor - first) * cell;
        layout.CursorY = y;
        y += 10 * layout.Scale;
    }
    // Rows past half the window keep their places but fall outside the band.
    layout.Height = std::min(y, windowHeight / 2);
    return layout;
}

void drawTextBand(SDL_Surface* surface, const TextBand& band, int height) {
    const int top = surface->h - height;
    SDL_Rect whole{0, top, surface->w, height};
    SDL_FillRect(surface, &whole, SDL_MapRGB(surface->format, 0, 0, 0));
    // The surface keeps its clip until told otherwise, so it is lifted again after the last
    // drawing.
    SDL_SetClipRect(surface, &whole);
    const TextBandLayout layout = layOutTextBand(band, surface->w, surface->h);
    const Uint32 grey = SDL_MapRGB(surface->format, 170, 170, 170);
    for (const PlacedLine& row : layout.Rows)
        drawBandText(surface, row.Text, row.X, top + row.Y, layout.Scale, grey);
    if (layout.Cursor) {
        // The bar takes the scaled pixel row just below the 8-pixel glyph, within the row's ten.
        SDL_Rect bar{layout.CursorX, top + layout.CursorY + 8 * layout.Scale, 8 * layout.Scale,
                     layout.Scale};
        SDL_FillRect(surface, &bar, SDL_MapRGB(surface->format, 255, 255, 255));
    }
    SDL_SetClipRect(surface, nullptr);
}
