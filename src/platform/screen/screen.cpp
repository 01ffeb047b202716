/*
 * Draws text, lines, boxes, fills and blocks into a buffer of palette indices and reads pixels
 * back from it. Coordinates come in as doubles and go through coordinate, colours through
 * colorFor; the helpers then write through plot, which drops what lies off the screen, while
 * floodFill writes whole spans itself. The counts of written pixels add up on the way back to
 * wrote. Mode, Width, Height and the size of Pixels must change together, as setScreenMode does,
 * because each index is built from them. LastX and LastY link the calls: lines, boxes and fills
 * set them, and drawLineTo starts there.
 */
#include "platform/screen/screen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/screen/font.hpp"
#include "platform/screen/rounding.hpp"

namespace {

bool onScreen(const Screen& screen, long x, long y) {
    return x >= 0 && y >= 0 && x < screen.Width && y < screen.Height;
}

// The remainder of a negative number is negative in C++, so the count is added and the remainder
// taken again: with 16 colours, -1 goes to 15 and 17 to 1.
std::uint8_t colorFor(const Screen& screen, int color) {
    const int colors = screen.Mode == ScreenMode::GraphicsMode ? 256 : 16;
    return static_cast<std::uint8_t>(((color % colors) + colors) % colors);
}

// Marks the screen changed when pixels were written; gives their number.
long wrote(Screen& screen, long written) {
    if (written > 0)
        screen.Changed = true;
    return written;
}

// Sets one pixel if it lies on the screen; gives 1 when it was written.
long plot(Screen& screen, long x, long y, std::uint8_t color) {
    // The test has to come before the index is built: at width 320, x = 320 on row 0 would
    // otherwise hit the first pixel of row 1.
    if (!onScreen(screen, x, y))
        return 0;
    screen.Pixels[static_cast<std::size_t>(y * screen.Width + x)] = color;
    return 1;
}

struct Rect {
    long Left, Top, Right, Bottom; // inclusive
};

// A coordinate far off the screen draws as one just beyond its edge; a line running there is
// then clipped the same way, and no loop runs over millions of pixels that cannot be seen.
long coordinate(double value) {
    constexpr double Bound = 4096;
    // Infinities of either sign and NaN all go to -4096; clamp would hand a NaN on to the
    // rounding.
    return roundToEven(std::isfinite(value) ? std::clamp(value, -Bound, Bound) : -Bound);
}

Rect rectOf(double x1, double y1, double x2, double y2) {
    const long ax = coordinate(x1), ay = coordinate(y1);
    const long bx = coordinate(x2), by = coordinate(y2);
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// A rectangle wholly off the screen comes out reversed, so the loops of fillRect do not run: 400
// to 410 at width 320 becomes 400 to 319.
Rect clipped(const Screen& screen, Rect r) {
    return {std::max(r.Left, 0L), std::max(r.Top, 0L), std::min(r.Right, long(screen.Width) - 1),
            std::min(r.Bottom, long(screen.Height) - 1)};
}

long fillRect(Screen& screen, Rect r, std::uint8_t color) {
    const Rect c = clipped(screen, r);
    long written = 0;
    for (long y = c.Top; y <= c.Bottom; ++y)
        for (long x = c.Left; x <= c.Right; ++x)
            written += plot(screen, x, y, color);
    return written;
}

void clearPixels(Screen& screen) {
    std::fill(screen.Pixels.begin(), screen.Pixels.end(), std::uint8_t{0});
    screen.TextRow = 1;
    screen.TextColumn = 1;
    screen.Changed = true;
}

// Moves the text position to column 1 of the next row. A line break on the last row keeps the
// position on that row: the screen never scrolls, since it is also the board.
void newLine(Screen& screen) {
    screen.TextColumn = 1;
    screen.TextRow = std::min(screen.TextRow + 1, textRows(screen));
}

// Draws at the text position without moving it; printText does that. Unlit pixels are written as
// 0, so a character covers what was beneath it, and they count as written too.
long drawCharacter(Screen& screen, char character) {
    const Glyph& glyph = glyphFor(character);
    const int height = cellHeight(screen);
    // A glyph has eight rows; in a cell 16 high each is drawn twice, so rows 0 and 1 show glyph
    // row 0 and row 15 shows glyph row 7.
    const int repeat = height / 8;
    const long left = (screen.TextColumn - 1) * 8L;
    const long top = (screen.TextRow - 1) * long(height);
    const std::uint8_t ink = colorFor(screen, screen.TextColor);
    long written = 0;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t bits = glyph[static_cast<std::size_t>(row / repeat)];
        for (int col = 0; col < 8; ++col) {
            const bool lit = (bits >> (7 - col)) & 1;
            written += plot(screen, left + col, top + row, lit ? ink : std::uint8_t{0});
        }
    }
    return written;
}

long drawSegment(Screen& screen, long x1, long y1, long x2, long y2, std::uint8_t color) {
    // Set before the early return below, so that a line out of sight still moves the start of the
    // next drawLineTo.
    screen.LastX = static_cast<int>(x2);
    screen.LastY = static_cast<int>(y2);
    // Nothing to draw when the whole line lies beyond one edge of the screen.
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= screen.Width && x2 >= screen.Width) ||
        (y1 >= screen.Height && y2 >= screen.Height))
        return 0;
    const long dx = std::labs(x2 - x1), dy = -std::labs(y2 - y1);
    const long sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // The error decides at each pixel whether to step in x, in y or in both. From (0,0) to (3,1),
    // dx is 3, dy is -1 and the error starts at 2; the pixels are (0,0), (1,0), (2,1) and (3,1).
    // Both ends are drawn, and a line of no length gives one pixel.
    long error = dx + dy, written = 0;
    for (;;) {
        written += plot(screen, x1, y1, color);
        if (x1 == x2 && y1 == y2)
            break;
        // Taken once for both tests: the step in x changes the error, and the test for y must
        // still see the old one.
        const long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
    return written;
}

} // namespace

int textRows(const Screen& screen) {
    return screen.Mode == ScreenMode::GraphicsMode ? 25 : 30;
}
int textColumns(const Screen& screen) {
    return screen.Mode == ScreenMode::GraphicsMode ? 40 : 80;
}
int cellHeight(const Screen& screen) {
    return screen.Mode == ScreenMode::GraphicsMode ? 8 : 16;
}

void setScreenMode(Screen& screen, ScreenMode mode) {
    screen.Mode = mode;
    screen.Width = mode == ScreenMode::GraphicsMode ? 320 : 640;
    screen.Height = mode == ScreenMode::GraphicsMode ? 200 : 480;
    screen.Pixels.assign(
        static_cast<std::size_t>(screen.Width) * static_cast<std::size_t>(screen.Height), 0);
    screen.LastX = screen.Width / 2;
    screen.LastY = screen.Height / 2;
    // Puts the text position back to the top left, which keeps it inside the new mode's grid;
    // TextColor carries over.
    clearPixels(screen);
}

void clearScreen(Screen& screen) {
    clearPixels(screen);
}

void setTextColor(Screen& screen, int color) {
    // Kept as given and reduced only when a character is drawn, so the mode in force then counts:
    // 200 stays 200 with 256 colours and becomes 8 with 16.
    screen.TextColor = color;
}

void setTextPosition(Screen& screen, int row, int column) {
    screen.TextRow = std::clamp(row, 1, textRows(screen));
    screen.TextColumn = std::clamp(column, 1, textColumns(screen));
}

long printText(Screen& screen, std::string_view text, bool lineBreak) {
    const int columns = textColumns(screen);
    long written = 0;
    // Text that does not fit in the rest of the row starts on the next one, unless it is at column
    // 1 already. At column 38 of 40, three characters stay and four move down.
    if (screen.TextColumn != 1 && screen.TextColumn + long(text.size()) - 1 > columns)
        newLine(screen);
    for (const char character : text) {
        // The wrap waits for the next character. Text that just fills a row leaves the position at
        // column 41, and a line break then moves down one row, not two.
        if (screen.TextColumn > columns)
            newLine(screen);
        written += drawCharacter(screen, character);
        ++screen.TextColumn;
    }
    if (lineBreak)
        newLine(screen);
    return wrote(screen, written);
}

std::string formatNumber(double value) {
    // Bounded first: a value beyond the range of long long has no whole form to print.
    constexpr double Bound = 1e18;
    const long long whole =
        std::llrint(std::isfinite(value) ? std::clamp(value, -Bound, Bound) : 0);
    // The sign is that of the rounded value, with a blank in place of a plus: 7 gives " 7", -7
    // gives "-7" and -0.4 gives " 0".
    std::string text(1, whole < 0 ? '-' : ' ');
    return text.append(std::to_string(std::llabs(whole)));
}

long printNumber(Screen& screen, double value, bool lineBreak) {
    return printText(screen, formatNumber(value) + " ", lineBreak);
}

long drawLine(Screen& screen, double x1, double y1, double x2, double y2, int color) {
    const long written = drawSegment(screen, coordinate(x1), coordinate(y1), coordinate(x2),
                                     coordinate(y2), colorFor(screen, color));
    return wrote(screen, written);
}

long drawLineTo(Screen& screen, double x2, double y2, int color) {
    // The old last point is passed by value, so drawSegment can overwrite it at once.
    const long written = drawSegment(screen, screen.LastX, screen.LastY, coordinate(x2),
                                     coordinate(y2), colorFor(screen, color));
    return wrote(screen, written);
}

long drawBox(Screen& screen, double x1, double y1, double x2, double y2, int color) {
    const Rect r = rectOf(x1, y1, x2, y2);
    const std::uint8_t ink = colorFor(screen, color);
    long written = 0;
    // The top and bottom edges take the corners and the loop below starts one row in, so no pixel
    // is counted twice; a 3x3 box gives 6 + 2 = 8. The tests for equal edges do the same for a box
    // one pixel high or wide.
    for (long x = r.Left; x <= r.Right; ++x) {
        if (x < 0 || x >= screen.Width)
            continue;
        written += plot(screen, x, r.Top, ink);
        if (r.Bottom != r.Top)
            written += plot(screen, x, r.Bottom, ink);
    }
    for (long y = r.Top + 1; y < r.Bottom; ++y) {
        if (y < 0 || y >= screen.Height)
            continue;
        written += plot(screen, r.Left, y, ink);
        if (r.Right != r.Left)
            written += plot(screen, r.Right, y, ink);
    }
    // The last point is the second corner as the caller gave it, not the sorted bottom right.
    screen.LastX = static_cast<int>(coordinate(x2));
    screen.LastY = static_cast<int>(coordinate(y2));
    return wrote(screen, written);
}

long fillBox(Screen& screen, double x1, double y1, double x2, double y2, int color) {
    const long written = fillRect(screen, rectOf(x1, y1, x2, y2), colorFor(screen, color));
    screen.LastX = static_cast<int>(coordinate(x2));
    screen.LastY = static_cast<int>(coordinate(y2));
    return wrote(screen, written);
}

// Fills what can be reached from the seed by steps across and down without crossing the border
// colour, whatever colours lie there. A seed off the screen or on the border writes nothing and
// leaves the last point alone.
long floodFill(Screen& screen, FillScratch& scratch, double x, double y, int color, int border) {
    const long seedX = coordinate(x), seedY = coordinate(y);
    if (!onScreen(screen, seedX, seedY))
        return 0;
    const std::uint8_t ink = colorFor(screen, color);
    const std::uint8_t wall = colorFor(screen, border);
    const long width = screen.Width, height = screen.Height;
    auto& pixels = screen.Pixels;
    if (pixels[static_cast<std::size_t>(seedY * width + seedX)] == wall)
        return 0;
    // Spans are filled left to right; the marks keep the fill from passing a region twice when
    // the region already holds pixels of the fill colour. A new stamp per fill spares clearing
    // but once in 255 fills.
    auto& marks = scratch.Marks;
    // A scratch of another size, such as a new one, starts over here. So does a stamp that wraps
    // from 255 to 0, since marks left by earlier fills would match the stamps used again.
    if (marks.size() != pixels.size() || ++scratch.Stamp == 0) {
        marks.assign(pixels.size(), 0);
        scratch.Stamp = 1;
    }
    const std::uint8_t stamp = scratch.Stamp;
    std::uint8_t* mark = marks.data();
    std::uint8_t* pixel = pixels.data();
    std::vector<std::pair<long, long>> pending{{seedX, seedY}};
    long written = 0;
    const auto open = [&](std::size_t at) { return mark[at] != stamp && pixel[at] != wall; };
    while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        const std::size_t row = std::size_t(py * width);
        // A span filled after this seed was put on the list may have covered it already.
        if (!open(row + std::size_t(px)))
            continue;
        long left = px, right = px;
        while (left > 0 && open(row + std::size_t(left - 1)))
            --left;
        while (right < width - 1 && open(row + std::size_t(right + 1)))
            ++right;
        // Both arrays hold one byte per pixel, so a span can be set by memset.
        std::memset(mark + row + std::size_t(left), stamp, std::size_t(right - left + 1));
        std::memset(pixel + row + std::size_t(left), ink, std::size_t(right - left + 1));
        written += right - left + 1;
        // In the rows above and below, each open run under the span gives one seed, at its first
        // pixel: with 3, 4 and 6 open, 3 and 6 are added. Where a run reaches past the span, the
        // widening above finds the rest when its seed is taken.
        for (const long ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= height)
                continue;
            const std::size_t next = std::size_t(ny * width);
            bool inSpan = false;
            for (long sx = left; sx <= right; ++sx) {
                const bool isOpen = open(next + std::size_t(sx));
                if (isOpen && !inSpan)
                    pending.emplace_back(sx, ny);
                inSpan = isOpen;
            }
        }
    }
    screen.LastX = static_cast<int>(seedX);
    screen.LastY = static_cast<int>(seedY);
    return wrote(screen, written);
}

long floodFill(Screen& screen, double x, double y, int color, int border) {
    FillScratch scratch;
    return floodFill(screen, scratch, x, y, color, border);
}

int pixelAt(const Screen& screen, double x, double y) {
    const long px = coordinate(x), py = coordinate(y);
    if (!onScreen(screen, px, py))
        return -1;
    return screen.Pixels[static_cast<std::size_t>(py * screen.Width + px)];
}

Block saveBlock(const Screen& screen, double x1, double y1, double x2, double y2) {
    const Rect r = rectOf(x1, y1, x2, y2);
    Block block;
    block.Width = static_cast<int>(r.Right - r.Left + 1);
    block.Height = static_cast<int>(r.Bottom - r.Top + 1);
    // Places off the screen keep this 0, so the block has its full size and its pixels keep their
    // offsets from the top left corner.
    block.Pixels.assign(static_cast<std::size_t>(block.Width) * block.Height, 0);
    for (long y = r.Top; y <= r.Bottom; ++y)
        for (long x = r.Left; x <= r.Right; ++x)
            if (onScreen(screen, x, y))
                block.Pixels[static_cast<std::size_t>((y - r.Top) * block.Width + (x - r.Left))] =
                    screen.Pixels[static_cast<std::size_t>(y * screen.Width + x)];
    return block;
}

// Pixels of index 0 are written like the others, so the block replaces what it covers. The last
// point stays as it was.
long restoreBlock(Screen& screen, double x, double y, const Block& block) {
    const long left = coordinate(x), top = coordinate(y);
    long written = 0;
    for (long row = 0; row < block.Height; ++row)
        for (long col = 0; col < block.Width; ++col)
            written += plot(screen, left + col, top + row,
                            block.Pixels[static_cast<std::size_t>(row * block.Width + col)]);
    return wrote(screen, written);
}

long drawBevel(Screen& screen, double x, double y) {
    // The order settles the corners: the white lines start and stop one pixel short of the dark
    // ones, so top right and bottom left stay dark. Wholly on the screen this gives 6 + 6 + 5 + 5
    // = 22 writes for 20 pixels, as two corners are drawn twice.
    long written = drawLine(screen, x + 1, y + 6, x + 1, y + 1, 0);
    written += drawLine(screen, x + 1, y + 1, x + 6, y + 1, 0);
    written += drawLine(screen, x + 6, y + 2, x + 6, y + 6, 15);
    written += drawLine(screen, x + 6, y + 6, x + 2, y + 6, 15);
    return written;
}
