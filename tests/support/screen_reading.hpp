#pragma once

struct Screen;

// The colour index at pixel (x, y), which must lie on the screen.
int pixel(const Screen& screen, int x, int y);
// True when the text cell (row, column), both from 1, shows the character's glyph: its pixels
// lit (any colour) where the glyph is, colour 0 elsewhere. The cell must lie on the screen.
bool showsGlyph(const Screen& screen, int row, int column, char character);
