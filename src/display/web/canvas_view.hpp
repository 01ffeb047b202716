#pragma once
#include <cstdint>
#include <vector>

#include "display/sdl/sharp_scaling.hpp"

struct Screen;

// Where the picture goes on the page's canvas, in the canvas's own pixels.
struct PictureRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// The largest rectangle of the screen's shape that fits a canvas of this size, centred: the
// 320x200 screen at 4:3 (its pixels 1.2 times as tall as wide), the 640x480 page square.
PictureRect letterbox(const Screen& screen, int canvasWidth, int canvasHeight);

// The page's canvas, into which the screen is drawn sharply at any size, letterboxed in black.
struct CanvasView {
    SharpScaler Scaler;                 // the screen brought to the letterbox size
    std::vector<std::uint32_t> Picture; // the scaled screen, RGBA bytes as the canvas takes them
    bool NeedsShowing = true;           // new or resized since last shown: black bars drawn anew
};

// Shows the screen on the canvas, and with it the black bars when the canvas was resized.
void showScreen(CanvasView& view, const Screen& screen);
// Offers the screen at its own resolution as a PNG download; the page numbers the files
// tamborel-0001.png, tamborel-0002.png, ... across visits.
void offerScreenshot(const Screen& screen);
