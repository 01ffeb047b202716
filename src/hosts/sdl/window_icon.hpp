#pragma once
#include <cstdint>
#include <span>
#include <vector>

struct SDL_Window;

// One rectangle of the icon, in the units of its square drawing: filled, then outlined.
struct IconShape {
    float X, Y, Width, Height;
    std::uint32_t Fill;   // 0xRRGGBB
    std::uint32_t Stroke; // 0xRRGGBB
    bool Stroked;
};

// The icon as drawn: its rectangles in order over a square of Size units.
struct IconArt {
    int Size;
    float StrokeWidth; // centred on each rectangle's edge
    std::span<const IconShape> Shapes;
};

// The game's own icon, read from its SVG when the game is built.
IconArt gameIconArt();

// Size x Size pixels, 0xAARRGGBB, one unit to a pixel: a pixel takes the colour of the last
// shape that covers its centre, and stays clear where none does.
std::vector<std::uint32_t> drawIcon(const IconArt& art);

// Gives the window the game's icon; a window manager that cannot take it shows its own.
void setWindowIcon(SDL_Window* window);
