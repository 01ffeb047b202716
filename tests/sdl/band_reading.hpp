#pragma once
// The hints read back from the band below the picture, as a player sees them: the text in the
// game's font at whatever whole scale and place it was drawn, grey on black or black on white
// (the one pointed at). Nothing of the band's layout is taken from the code that draws it.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/screen/font.hpp"

struct BandText {
    std::vector<std::string> Items; // left to right, row by row
    int Chosen = -1;                // the item drawn black on white
};

namespace band_reading {

enum class Ink { None, Grey, Black, White };

inline Ink inkAt(SDL_Surface* surface, int x, int y) {
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return Ink::None;
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    if (r == 170 && g == 170 && b == 170)
        return Ink::Grey;
    if (r == 255 && g == 255 && b == 255)
        return Ink::White;
    return r == 0 && g == 0 && b == 0 ? Ink::Black : Ink::None;
}

// The character at (x, y) at that scale: the centre of each scaled dot, lit where it is grey, or
// black within white. ' ' for an empty cell, '?' for no character.
inline char cellAt(SDL_Surface* surface, int x, int y, int scale, bool& onWhite) {
    static const std::map<std::uint64_t, char> Characters = [] {
        std::map<std::uint64_t, char> found;
        for (int c = 126; c >= 32; --c) {
            std::uint64_t bits = 0;
            for (const auto line : glyphFor(static_cast<char>(c)))
                bits = bits << 8 | line;
            found[bits] = static_cast<char>(c);
        }
        return found;
    }();
    Ink dots[8][8];
    onWhite = false;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            dots[row][column] =
                inkAt(surface, x + column * scale + scale / 2, y + row * scale + scale / 2);
            onWhite = onWhite || dots[row][column] == Ink::White;
        }
    std::uint64_t bits = 0;
    for (const auto& row : dots) {
        unsigned line = 0;
        for (const Ink dot : row)
            line = line << 1 | (dot == (onWhite ? Ink::Black : Ink::Grey));
        bits = bits << 8 | line;
    }
    const auto found = Characters.find(bits);
    return found == Characters.end() ? '?' : found->second;
}

struct Item {
    std::string Text;
    bool OnWhite = false;
    int Glyphs = 0; // characters other than blanks
};

// The characters from x0 up to `right` at that scale; cells that read as no character are
// blanks.
inline Item itemAt(SDL_Surface* surface, int x0, int right, int y, int scale) {
    Item item;
    for (int x = x0; x <= right; x += 8 * scale) {
        bool white = false;
        char c = cellAt(surface, x, y, scale, white);
        if (c == '?')
            c = ' ';
        item.Text += c;
        item.Glyphs += c != ' ';
        item.OnWhite = item.OnWhite || (white && c != ' ');
    }
    item.Text.erase(0, item.Text.find_first_not_of(' '));
    item.Text.erase(item.Text.find_last_not_of(' ') + 1);
    return item;
}

} // namespace band_reading

// Reads the band from `top` to the surface's bottom. A row of text is found by its first lit
// dot (grey, or black within white); its scale is the shortest run of lit dots down a column (a
// stroke across is one dot high); its place the one that reads the most characters.
inline BandText readBand(SDL_Surface* surface, int top) {
    using namespace band_reading;
    BandText band;
    const int width = surface->w;
    std::vector<std::vector<bool>> lit(std::size_t(surface->h));
    for (int y = top; y < surface->h; ++y) {
        std::vector<Ink> row(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x)
            row[std::size_t(x)] = inkAt(surface, x, y);
        std::vector<Ink> leftOf(row.size(), Ink::None), rightOf(row.size(), Ink::None);
        for (int x = 1; x < width; ++x)
            leftOf[std::size_t(x)] = row[std::size_t(x - 1)] == Ink::Black
                                         ? leftOf[std::size_t(x - 1)]
                                         : row[std::size_t(x - 1)];
        for (int x = width - 2; x >= 0; --x)
            rightOf[std::size_t(x)] = row[std::size_t(x + 1)] == Ink::Black
                                          ? rightOf[std::size_t(x + 1)]
                                          : row[std::size_t(x + 1)];
        lit[std::size_t(y)].resize(std::size_t(width));
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(x);
            lit[std::size_t(y)][i] =
                row[i] == Ink::Grey ||
                (row[i] == Ink::Black && leftOf[i] == Ink::White && rightOf[i] == Ink::White);
        }
    }
    int y = top;
    while (true) {
        int first = -1, narrowest = width;
        for (int row = y; row < surface->h && first < 0; ++row)
            for (int x = 0; x < width; ++x)
                if (lit[std::size_t(row)][std::size_t(x)]) {
                    first = row;
                    break;
                }
        if (first < 0)
            break;
        const int bottom = std::min(surface->h, first + 64);
        for (int x = 0; x < width; ++x)
            for (int row = first; row < bottom; ++row) {
                if (!lit[std::size_t(row)][std::size_t(x)])
                    continue;
                int run = 1;
                while (row + run < bottom && lit[std::size_t(row + run)][std::size_t(x)])
                    ++run;
                if (row + run < bottom)
                    narrowest = std::min(narrowest, run);
                row += run;
            }
        const int scale = narrowest;
        // The items of the row: runs of lit columns less than two characters of blank apart.
        std::vector<std::pair<int, int>> spans;
        const int rowBottom = std::min(surface->h, first + 8 * scale);
        for (int x = 0; x < width; ++x) {
            bool any = false;
            for (int row = first; row < rowBottom && !any; ++row)
                any = lit[std::size_t(row)][std::size_t(x)];
            if (!any)
                continue;
            if (!spans.empty() && x - spans.back().second <= 16 * scale)
                spans.back().second = x;
            else
                spans.push_back({x, x});
        }
        // The row's top and each item's first cell, as they read the most characters.
        std::vector<Item> best;
        int bestGlyphs = -1, bestTop = first;
        for (int up = 0; up < 8 && first - up * scale >= top; ++up) {
            std::vector<Item> items;
            int glyphs = 0;
            for (const auto& [left, right] : spans) {
                Item chosen;
                for (int back = 0; back < 8; ++back) {
                    Item item =
                        itemAt(surface, left - back * scale, right, first - up * scale, scale);
                    if (item.Glyphs > chosen.Glyphs)
                        chosen = item;
                }
                glyphs += chosen.Glyphs;
                items.push_back(chosen);
            }
            if (glyphs > bestGlyphs) {
                best = items;
                bestGlyphs = glyphs;
                bestTop = first - up * scale;
            }
        }
        for (const Item& item : best) {
            if (item.Text.empty())
                continue;
            if (item.OnWhite)
                band.Chosen = static_cast<int>(band.Items.size());
            band.Items.push_back(item.Text);
        }
        y = std::max(bestTop + 8 * scale, first + 1);
    }
    return band;
}
