/*
 * Draws the icon from a list of rectangles into a pixel buffer and gives it to the window.
 * drawIcon starts with clear pixels and paints the shapes in order, so later ones cover earlier
 * ones; for each pixel, paint tests the centre against the outline and then against the inside.
 */
#include "hosts/sdl/window_icon.hpp"

#include <SDL.h>

#include <cmath>
#include <cstddef>

namespace {

// Full alpha in the top byte; the shapes' colours hold just 0xRRGGBB and would be invisible
// without it.
constexpr std::uint32_t Opaque = 0xff000000;

// The far end is left out, so rectangles that share an edge do not both claim a pixel: from 2 with
// length 3 takes the centres 2.5, 3.5 and 4.5.
bool inside(float at, float from, float length) {
    return at >= from && at < from + length;
}

// Within half the stroke's width of the rectangle's outline.
bool onOutline(const IconShape& shape, float halfStroke, float x, float y) {
    const bool nearColumn =
        std::abs(x - shape.X) <= halfStroke || std::abs(x - shape.X - shape.Width) <= halfStroke;
    const bool nearRow =
        std::abs(y - shape.Y) <= halfStroke || std::abs(y - shape.Y - shape.Height) <= halfStroke;
    // Both ranges reach half a stroke past the corners, which makes the outline's corners square.
    const bool alongColumns = y >= shape.Y - halfStroke && y <= shape.Y + shape.Height + halfStroke;
    const bool alongRows = x >= shape.X - halfStroke && x <= shape.X + shape.Width + halfStroke;
    return (nearColumn && alongColumns) || (nearRow && alongRows);
}

void paint(std::vector<std::uint32_t>& pixels, int size, const IconShape& shape, float halfStroke) {
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const float x = float(column) + 0.5f;
            const float y = float(row) + 0.5f;
            std::uint32_t& pixel =
                pixels[std::size_t(row) * std::size_t(size) + std::size_t(column)];
            // The outline is tested first, because the stroke's inner half lies over the filled
            // area.
            if (shape.Stroked && onOutline(shape, halfStroke, x, y))
                pixel = Opaque | shape.Stroke;
            else if (inside(x, shape.X, shape.Width) && inside(y, shape.Y, shape.Height))
                pixel = Opaque | shape.Fill;
        }
    }
}

} // namespace

std::vector<std::uint32_t> drawIcon(const IconArt& art) {
    std::vector<std::uint32_t> pixels(std::size_t(art.Size) * std::size_t(art.Size), 0);
    for (const IconShape& shape : art.Shapes)
        paint(pixels, art.Size, shape, art.StrokeWidth / 2);
    return pixels;
}

void setWindowIcon(SDL_Window* window) {
    const IconArt art = gameIconArt();
    std::vector<std::uint32_t> pixels = drawIcon(art);
    // The surface borrows the vector's memory, so pixels must outlive it; SDL_SetWindowIcon keeps
    // its own copy, so both may go afterwards.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), art.Size, art.Size, 32,
                                                           art.Size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr)
        return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
