#pragma once
#include <cstdint>
#include <vector>

#include "platform/screen/letterbox.hpp"
#include "platform/screen/sharp_scaling.hpp"

struct Screen;

// The page's canvas, into which the screen is drawn sharply at any size, letterboxed in black.
struct CanvasView {
    SharpScaler Scaler;                 // the screen brought to the letterbox size
    std::vector<std::uint32_t> Picture; // the scaled screen, RGBA bytes as the canvas takes them
    bool NeedsShowing = true;           // new or resized since last shown: black bars drawn anew
    int CanvasWidth = 0;                // the canvas's size when last shown
    int CanvasHeight = 0;
    std::vector<std::uint8_t> Shown; // the screen's pixels as last shown: only changed rows
                                     // are scaled and put again
};

// Shows the screen on the canvas, and with it the black bars when the canvas was resized; false,
// showing nothing, while the canvas has no size.
bool showScreen(CanvasView& view, const Screen& screen);
// Offers the screen at its own resolution as a PNG download; the page numbers the files
// tamborel-0001.png, tamborel-0002.png, ... across visits.
void offerScreenshot(const Screen& screen);
