#pragma once
#include <cstdint>
#include <string>

#include "platform/input/controller_hints.hpp"

struct SDL_Surface;

// The band below the picture that holds the controllers' hints, in window pixels: one row of the
// game's font at the largest whole scale that keeps the band within a tenth of the window.
int hintStripHeight(int windowWidth, int windowHeight);
// The band as these hints need it: one row, or two where one does not hold them (hint_layout).
int hintStripHeight(const ControllerHints& hints, int windowWidth, int windowHeight);
// Draws the hints into the band at the bottom of the surface, laid out by layOutHints, the one
// pointed at in black on white.
void drawHintStrip(SDL_Surface* surface, const ControllerHints& hints, int height);
// One line in the game's font at `scale`, its top left corner at (x, y).
void drawBandText(SDL_Surface* surface, const std::string& text, int x, int y, int scale,
                  std::uint32_t colour);
