/*
 * Shows the game's palette-index screen in a resizable SDL window. Each showing converts the
 * pixels to ARGB in the texture Plain, enlarges that by whole multiples into Enlarged, and scales
 * the result into a centred rectangle on black. Textures are made on demand and kept until a size
 * changes or forgetTextures drops them. Construction either yields a window with a renderer or
 * throws NoDisplay after releasing what was made.
 */
#include "display/sdl/game_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/palette.hpp"
#include "display/screen.hpp"

namespace {

constexpr int DefaultWidth = 960;
constexpr int DefaultHeight = 720;
constexpr double GraphicsPixelHeight = 1.2; // 320x200 shown at 4:3, as on the old monitors

// The largest rectangle of the screen's shape that fits the output, centred.
SDL_Rect letterbox(const Screen &screen, int outputWidth, int outputHeight) {
    // A 320x200 screen counts as 320x240. In a 1920x1080 output the scale is min(6, 4.5) = 4.5,
    // giving 1440x1080 with its left edge at 240.
    const double shownWidth = screen.Width;
    const double shownHeight = screen.Mode == ScreenMode::GraphicsMode
                                   ? screen.Height * GraphicsPixelHeight
                                   : screen.Height;
    const double scale = std::min(outputWidth / shownWidth, outputHeight / shownHeight);
    const int width = std::max(1, static_cast<int>(std::lround(shownWidth * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(shownHeight * scale)));
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

// The whole multiple of `size` just at or above `target`.
int enlargedSize(int size, int target) {
    // Rounds the division up: size 320 for target 1440 gives 5 times, 1600, which is then only
    // shrunk to fit.
    return size * std::max(1, (target + size - 1) / size);
}

// Keeps the texture while its size still matches, and otherwise replaces it. The caller's pointer
// and sizes are updated through the references.
void remake(SDL_Renderer *renderer, SDL_Texture *&texture, int &width, int &height, int access,
            int newWidth, int newHeight, SDL_ScaleMode scaling) {
    if (texture != nullptr && width == newWidth && height == newHeight)
        return;
    if (texture != nullptr)
        SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, newWidth, newHeight);
    // A failed creation leaves a null texture and sizes of 0, so the next showing tries again.
    width = texture != nullptr ? newWidth : 0;
    height = texture != nullptr ? newHeight : 0;
    if (texture != nullptr)
        SDL_SetTextureScaleMode(texture, scaling);
}

void uploadScreen(GameWindow &window, const Screen &screen) {
    remake(window.Renderer, window.Plain, window.PlainWidth, window.PlainHeight,
           SDL_TEXTUREACCESS_STREAMING, screen.Width, screen.Height, SDL_ScaleModeNearest);
    const auto &palette = vgaPalette();
    // One colour per pixel; transform writes in place and needs the room beforehand. An 8-bit
    // index cannot pass the end of the 256 colours.
    window.Colours.resize(screen.Pixels.size());
    std::transform(screen.Pixels.begin(), screen.Pixels.end(), window.Colours.begin(),
                   [&](std::uint8_t index) {
                       const Rgb c = palette[index];
                       return 0xff000000u | std::uint32_t(c.R) << 16 | std::uint32_t(c.G) << 8 |
                              c.B;
                   });
    // The last argument is the length of a row in bytes, four for each pixel.
    if (window.Plain != nullptr)
        SDL_UpdateTexture(window.Plain, nullptr, window.Colours.data(),
                          screen.Width * int(sizeof(std::uint32_t)));
}

// Plain enlarged into Enlarged by nearest neighbour; false when the renderer cannot.
bool enlarge(GameWindow &window, const SDL_Rect &target) {
    if (!SDL_RenderTargetSupported(window.Renderer))
        return false;
    remake(window.Renderer, window.Enlarged, window.EnlargedWidth, window.EnlargedHeight,
           SDL_TEXTUREACCESS_TARGET, enlargedSize(window.PlainWidth, target.w),
           enlargedSize(window.PlainHeight, target.h), SDL_ScaleModeLinear);
    // On false the caller draws Plain directly, so the screen still appears, without the
    // in-between step.
    if (window.Enlarged == nullptr || SDL_SetRenderTarget(window.Renderer, window.Enlarged) != 0)
        return false;
    // Covers the whole of Enlarged with opaque pixels, so nothing of the previous frame remains
    // and no clearing is needed.
    SDL_RenderCopy(window.Renderer, window.Plain, nullptr, nullptr);
    // Drawing goes back to the window; otherwise the caller's copy would land in the texture.
    SDL_SetRenderTarget(window.Renderer, nullptr);
    return true;
}

// Left to itself SDL falls back on drivers that show nothing (offscreen, dummy); only a real
// display will do, unless SDL_VIDEODRIVER asks for another. Wayland is tried only in a Wayland
// session, where its library has something to connect to.
void chooseRealDisplays() {
    if (std::getenv("SDL_VIDEODRIVER") != nullptr)
        return;
    const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
}

// Also serves a half-built window, hence the null checks. Textures go before their renderer, the
// renderer before its window, and SDL itself last.
void release(GameWindow &window) {
    forgetTextures(window);
    if (window.Renderer != nullptr)
        SDL_DestroyRenderer(window.Renderer);
    if (window.Window != nullptr)
        SDL_DestroyWindow(window.Window);
    window.Renderer = nullptr;
    window.Window = nullptr;
    SDL_Quit();
}

} // namespace

GameWindow::GameWindow() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // the host reads SIGINT and SIGTERM itself
    chooseRealDisplays();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw NoDisplay{SDL_GetError()};
    Window =
        SDL_CreateWindow("Tamborel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DefaultWidth,
                         DefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (Window != nullptr) {
        Renderer = SDL_CreateRenderer(Window, -1, 0);
        // When no default renderer can be had, SDL's software renderer is tried.
        if (Renderer == nullptr)
            Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
    }
    // Catches a failed window as well, since Renderer then stays null.
    if (Renderer == nullptr) {
        // SDL's message is copied first, because the calls in release may change it. A constructor
        // that throws gets no destructor call, so release is called here.
        NoDisplay failure{SDL_GetError()};
        release(*this);
        throw failure;
    }
    // Makes SDL send text events, which carry the characters typed and not just the keys.
    SDL_StartTextInput();
}

GameWindow::~GameWindow() {
    release(*this);
}

void showScreen(GameWindow &window, const Screen &screen) {
    uploadScreen(window, screen);
    int outputWidth = 0, outputHeight = 0;
    // Asks for the size in pixels, which on a high-DPI display can exceed the window's size.
    SDL_GetRendererOutputSize(window.Renderer, &outputWidth, &outputHeight);
    const SDL_Rect target = letterbox(screen, outputWidth, outputHeight);
    SDL_SetRenderDrawColor(window.Renderer, 0, 0, 0, 255);
    SDL_RenderClear(window.Renderer);
    if (window.Plain != nullptr) {
        SDL_Texture *shown = enlarge(window, target) ? window.Enlarged : window.Plain;
        SDL_RenderCopy(window.Renderer, shown, nullptr, &target);
    }
    SDL_RenderPresent(window.Renderer);
    window.NeedsShowing = false;
}

void toggleFullscreen(GameWindow &window) {
    // The mask contains the bit of ordinary fullscreen too, so either kind switches back to a
    // window.
    const bool full = (SDL_GetWindowFlags(window.Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window.Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    window.NeedsShowing = true;
}

void forgetTextures(GameWindow &window) {
    // Pointers to the members, so that both are really set to null and a second call destroys
    // nothing twice.
    for (SDL_Texture **texture : {&window.Plain, &window.Enlarged}) {
        if (*texture != nullptr)
            SDL_DestroyTexture(*texture);
        *texture = nullptr;
    }
    window.PlainWidth = window.PlainHeight = window.EnlargedWidth = window.EnlargedHeight = 0;
    window.NeedsShowing = true;
}
