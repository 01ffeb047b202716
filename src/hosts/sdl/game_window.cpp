/*
 * Opens the SDL window and draws the game's screen into its surface, scaled to a letterbox with an
 * optional band of text or hints below. Each showing measures the band, fits the picture above it,
 * then scales either straight into the window's pixels or through window.Picture when the pixel
 * layout does not suit. NeedsShowing ties the calls together: while it is set, the background and
 * band are painted as well, and only a showing that succeeds clears it.
 */
#include "hosts/sdl/game_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "hosts/sdl/hint_strip.hpp"
#include "hosts/sdl/window_icon.hpp"
#include "platform/screen/letterbox.hpp"
#include "platform/screen/palette.hpp"
#include "platform/screen/screen.hpp"

namespace {

constexpr int DefaultWidth = 960;
constexpr int DefaultHeight = 720;

// Left to itself SDL falls back on drivers that show nothing (offscreen, dummy); only a real
// display will do, unless SDL_VIDEODRIVER asks for another. Wayland is tried only in a Wayland
// session, where its library has something to connect to.
void chooseRealDisplays() {
    if (std::getenv("SDL_VIDEODRIVER") != nullptr)
        return;
    const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
}

SDL_Rect letterboxIn(const Screen& screen, int windowWidth, int windowHeight) {
    const PictureRect picture = letterbox(screen, windowWidth, windowHeight);
    return {picture.X, picture.Y, picture.Width, picture.Height};
}

// Maps each of the 256 palette entries to a pixel value once per drawing, so the scaler works with
// values already in the target's format.
std::array<std::uint32_t, 256> coloursIn(const SDL_PixelFormat* format) {
    std::array<std::uint32_t, 256> colours{};
    const auto& palette = vgaPalette();
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = SDL_MapRGB(format, palette[i].R, palette[i].G, palette[i].B);
    return colours;
}

// Tells whether every colour channel fills one whole byte of a 4-byte pixel. A layout with 10 bits
// a channel is also 4 bytes wide, but with red at shift 20 it fails, as 20 % 8 is 4.
bool hasByteChannels(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 &&
           format->Bloss == 0 && format->Rshift % 8 == 0 && format->Gshift % 8 == 0 &&
           format->Bshift % 8 == 0;
}

// Scales straight into the window's pixels; false when they could not be reached.
bool drawInPlace(GameWindow& window, const Screen& screen, SDL_Surface* surface,
                 const SDL_Rect& target) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    // Rows are pitch bytes apart, which may be more than the width times 4. With 4 bytes a pixel,
    // a picture at x 160 starts 640 bytes into its row.
    auto* corner = static_cast<std::uint8_t*>(surface->pixels) +
                   std::ptrdiff_t{target.y} * surface->pitch + std::ptrdiff_t{target.x} * 4;
    scaleScreen(window.Scaler, screen.Width, screen.Height, screen.Pixels.data(),
                coloursIn(surface->format), target.w, target.h,
                reinterpret_cast<std::uint32_t*>(corner), surface->pitch / 4);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return true;
}

// Scales into a picture of 8-bit channels and lets SDL convert it to the window's pixels; false
// when that could not be done.
bool drawConverted(GameWindow& window, const Screen& screen, SDL_Surface* surface,
                   SDL_Rect target) {
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    if (format == nullptr)
        return false;
    // Sized to the picture alone, without the bars, so its rows are exactly target.w pixels apart.
    window.Picture.resize(std::size_t(target.w) * std::size_t(target.h));
    scaleScreen(window.Scaler, screen.Width, screen.Height, screen.Pixels.data(), coloursIn(format),
                target.w, target.h, window.Picture.data(), target.w);
    SDL_FreeFormat(format);
    // The surface borrows window.Picture's memory instead of copying it, so the vector must not be
    // resized before the blit; freeing the surface leaves the vector alone.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        window.Picture.data(), target.w, target.h, 32, target.w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (picture == nullptr)
        return false;
    // SDL writes the clipped rectangle back into `target`; it was passed by value, so the caller's
    // copy still serves for the window update.
    const bool drawn = SDL_BlitSurface(picture, nullptr, surface, &target) == 0;
    SDL_FreeSurface(picture);
    return drawn;
}

void release(GameWindow& window) {
    if (window.Window != nullptr)
        SDL_DestroyWindow(window.Window);
    window.Window = nullptr;
    SDL_Quit();
}

} // namespace

GameWindow::GameWindow() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // the host reads the stop signals itself
    // Has to come before SDL_Init, which picks the video driver.
    chooseRealDisplays();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw NoDisplay{SDL_GetError()};
    // X11 takes the window's pixels itself, through shared memory; drawing them through OpenGL
    // instead would bring in a GL driver many times the size of the game.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Window =
        SDL_CreateWindow("Tamborel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DefaultWidth,
                         DefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // Asking for the surface here makes a window that cannot be drawn to fail at start-up rather
    // than at the first showing.
    if (Window == nullptr || SDL_GetWindowSurface(Window) == nullptr) {
        // SDL's message is copied before release, which shuts SDL down. The destructor does not
        // run for a constructor that throws, so release is called by hand.
        NoDisplay failure{SDL_GetError()};
        release(*this);
        throw failure;
    }
    setWindowIcon(Window);
    SDL_StartTextInput();
}

GameWindow::~GameWindow() {
    release(*this);
}

bool showScreen(GameWindow& window, const Screen& screen) {
    // Asked for at each showing, since a resize makes the earlier surface invalid.
    return showScreenOn(window, screen, SDL_GetWindowSurface(window.Window));
}

bool showScreenOn(GameWindow& window, const Screen& screen, SDL_Surface* surface) {
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0)
        return false;
    // Entry lines take the band before the hints do; with neither, its height is 0 and the picture
    // gets the whole surface.
    const bool entry = !window.Entry.Lines.empty();
    const int band = entry ? layOutTextBand(window.Entry, surface->w, surface->h).Height
                     : window.Hints.Shown ? hintStripHeight(window.Hints, surface->w, surface->h)
                                          : 0;
    // The band is taken off the height first: a surface 720 high with a band of 40 leaves 680 for
    // the picture.
    const SDL_Rect target = letterboxIn(screen, surface->w, surface->h - band);
    const bool whole = window.NeedsShowing;
    if (whole)
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    // The band is painted only in a whole redraw, so changed lines or hints appear once
    // NeedsShowing is set again.
    if (whole && entry)
        drawTextBand(surface, window.Entry, band);
    else if (whole && band > 0)
        drawHintStrip(surface, window.Hints, band);
    const bool drawn = hasByteChannels(surface->format)
                           ? drawInPlace(window, screen, surface, target)
                           : drawConverted(window, screen, surface, target);
    if (!drawn)
        return false;
    // Otherwise only the picture's rectangle is sent, as the bars and band are unchanged.
    const int updated = whole ? SDL_UpdateWindowSurface(window.Window)
                              : SDL_UpdateWindowSurfaceRects(window.Window, &target, 1);
    if (updated != 0)
        return false;
    // Reached only after success; each earlier return leaves the flag as it was, so an unfinished
    // whole redraw is tried again.
    window.NeedsShowing = false;
    return true;
}

void showNotice(GameWindow& window, const std::string& notice) {
    // An unchanged notice leaves the title alone, so this can be called repeatedly at little cost.
    if (notice == window.Notice)
        return;
    window.Notice = notice;
    const std::string title = notice.empty() ? "Tamborel" : "Tamborel - " + notice;
    SDL_SetWindowTitle(window.Window, title.c_str());
}

void toggleFullscreen(GameWindow& window) {
    // SDL's desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts as
    // full and is left.
    const bool full = (SDL_GetWindowFlags(window.Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window.Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    window.NeedsShowing = true;
}
