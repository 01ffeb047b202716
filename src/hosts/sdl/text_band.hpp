#pragma once
// Lines of text in the band below the picture, in place of the controllers' hints: the window's
// own page before the game's screens (the address of a friend's game typed in), with a cursor.
#include <cstddef>
#include <string>
#include <vector>

struct SDL_Surface;

struct TextBand {
    std::vector<std::string> Lines; // none: no band of text
    std::size_t CursorLine = 0;
    std::size_t CursorColumn = 0; // in its line, up to one past its end
    bool CursorShown = false;
    bool operator==(const TextBand&) const = default;
};

struct PlacedLine {
    int X = 0, Y = 0; // of the first character, from the band's top left corner
    std::string Text;
};

// Every line left-aligned at one scale, at least 54 characters a row at the largest scale that
// allows, never larger than the hints' (hint_layout); a line longer than a row wraps at its spaces,
// except the cursor's, which shows the part around the cursor. A row is ten scaled pixels high.
struct TextBandLayout {
    int Scale = 1;
    int Height = 0;
    std::vector<PlacedLine> Rows;
    bool Cursor = false;
    int CursorX = 0, CursorY = 0; // the top left corner of the cell it is under
};

TextBandLayout layOutTextBand(const TextBand& band, int windowWidth, int windowHeight);
// Draws the lines grey on black into the band at the bottom of the surface, the cursor a white
// bar under its cell.
void drawTextBand(SDL_Surface* surface, const TextBand& band, int height);
