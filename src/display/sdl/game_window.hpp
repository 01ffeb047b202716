#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Kept free of SDL's headers: the window program's main sees this file.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct Screen;

// Thrown when no window can be opened; the reason is SDL's.
struct NoDisplay {
    std::string Reason;
};

// The window "Tamborel" and what it takes to show the screen in it sharply at any size.
struct GameWindow {
    GameWindow(); // throws NoDisplay
    ~GameWindow();
    GameWindow(const GameWindow &) = delete;
    GameWindow &operator=(const GameWindow &) = delete;

    SDL_Window *Window = nullptr;
    SDL_Renderer *Renderer = nullptr;
    SDL_Texture *Plain = nullptr; // the screen at its own resolution, palette applied
    int PlainWidth = 0;           // size of Plain
    int PlainHeight = 0;
    SDL_Texture *Enlarged = nullptr; // Plain enlarged by whole multiples, nearest neighbour
    int EnlargedWidth = 0;           // size of Enlarged
    int EnlargedHeight = 0;
    std::vector<std::uint32_t> Colours; // the screen's pixels as ARGB, for Plain
    bool NeedsShowing = true;           // exposed, resized or reset since last shown
};

// Shows the screen letterboxed in black, enlarged to the window and smoothed only downward.
void showScreen(GameWindow &window, const Screen &screen);
void toggleFullscreen(GameWindow &window);
// After the renderer lost its textures; they are made again when next shown.
void forgetTextures(GameWindow &window);
