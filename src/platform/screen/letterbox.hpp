#pragma once

struct Screen;

// Where the picture of the screen goes in a window, in window pixels.
struct PictureRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const PictureRect&) const = default;
};

// The largest rectangle of the screen's shape that fits the window, centred; at least one pixel.
// The 320x200 graphics screen is shown at 4:3, its pixels 1.2 times as high as wide.
PictureRect letterbox(const Screen& screen, int windowWidth, int windowHeight);
