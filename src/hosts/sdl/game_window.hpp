#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/sdl/text_band.hpp"
#include "platform/input/controller_hints.hpp"
#include "platform/screen/sharp_scaling.hpp"

// Kept free of SDL's headers: the window program's main sees this file.
struct SDL_Surface;
struct SDL_Window;
struct Screen;

// Thrown when no window can be opened; the reason is SDL's.
struct NoDisplay {
    std::string Reason;
};

// The window "Tamborel", into which the screen is drawn sharply at any size, letterboxed.
struct GameWindow {
    GameWindow(); // throws NoDisplay
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* Window = nullptr;
    SharpScaler Scaler;                 // the screen brought to the letterbox size
    std::vector<std::uint32_t> Picture; // the scaled screen, for windows of unusual pixels
    bool NeedsShowing = true;           // exposed or resized since last shown: redraw it all
    ControllerHints Hints; // shown in a band below the picture while a controller is plugged in
    std::string Notice;    // said in the title after the game's name, as while the game waits
    TextBand Entry;        // lines shown in the band instead of the hints, when there are any
};

// Shows the screen in the window, letterboxed in black; false when nothing could be shown (a
// window without pixels, as a zero-sized one), in which case it is all shown next time.
bool showScreen(GameWindow& window, const Screen& screen);
// The same on a given surface, the window's own as a rule.
bool showScreenOn(GameWindow& window, const Screen& screen, SDL_Surface* surface);
void toggleFullscreen(GameWindow& window);
// The title says the notice after the game's name; an empty one leaves the name alone.
void showNotice(GameWindow& window, const std::string& notice);
