#pragma once
#include <string>
#include <vector>

#include "platform/input/controller_hints.hpp"

// Where the controllers' hints go in the band below the picture, in window pixels from the
// band's top left corner. Each row is centred, its items two characters apart on one grid of
// characters. Preferred, in turn: one row at the band's scale (the largest whole scale that keeps
// a row within a tenth of the window) or smaller down to half of it; two rows at the band's scale
// or smaller; one row at scale 1 with each item cut to an equal share. A row is ten scaled pixels
// high; the band is never lower than one row at its own scale, so that the picture keeps its size
// unless two rows are needed.
struct PlacedHint {
    int X = 0, Y = 0;    // the top left corner of the text's first character
    std::string Text;    // in the game's font's characters
    bool Chosen = false; // drawn black on white
};

struct HintLayout {
    int Scale = 1;  // of the font: 8 x Scale pixels a character
    int Height = 0; // of the band
    std::vector<PlacedHint> Places;
};

HintLayout layOutHints(const ControllerHints& hints, int windowWidth, int windowHeight);
// The scale of one row of the band in a window of that size.
int hintScale(int windowWidth, int windowHeight);
