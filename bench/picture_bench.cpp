// What a picture of the animated menu costs the program, in real time: the menu's two fills of
// a pass and the sharp scaling of the whole screen to the picture's size in a 960x720 window, in
// the page in the bench's browser and in a 1366x768 window. Natively and, built for node, as
// WebAssembly. Run it and read it; it asserts nothing.
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/screen/letterbox.hpp"
#include "platform/screen/palette.hpp"
#include "platform/screen/screen.hpp"
#include "platform/screen/sharp_scaling.hpp"

#include "median_time.hpp"

namespace {

constexpr int Runs = 400; // timed repetitions of each figure; the median is shown
// Run as many times untimed first: WebAssembly starts in a quick first compilation, and the
// faster code a long-open page runs comes in later.
constexpr bool WarmUp = true;

void report(const char* what, double milliseconds) {
    std::printf("%-58s %8.3f ms\n", what, milliseconds);
}

std::array<std::uint32_t, 256> colours() {
    std::array<std::uint32_t, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = 0xff000000u | std::uint32_t(vgaPalette()[i].B) << 16 |
                   std::uint32_t(vgaPalette()[i].G) << 8 | vgaPalette()[i].R;
    return table;
}

// The menu's frames with squares dropped on a grid, as after a while of its animation.
Screen menuScreen() {
    Screen screen;
    setScreenMode(screen, ScreenMode::GraphicsMode);
    constexpr int Frame = 57;
    drawBox(screen, 64, 16, 263, 79, Frame);
    drawBox(screen, 69, 20, 258, 75, Frame);
    for (int cell = 0; cell < 1000; cell += 7) {
        const int x0 = 8 * (cell % 40), y0 = 8 * (cell / 40);
        if (!(cell % 40 > 7 && cell % 40 < 33 && cell / 40 > 1 && cell / 40 < 10))
            drawBox(screen, x0, y0, x0 + 7, y0 + 7, Frame);
    }
    return screen;
}

void scaling(const char* what, const Screen& screen, int windowWidth, int windowHeight) {
    const PictureRect target = letterbox(screen, windowWidth, windowHeight);
    SharpScaler scaler;
    std::vector<std::uint32_t> picture(std::size_t(target.Width) * std::size_t(target.Height));
    const auto table = colours();
    report(what, medianMilliseconds(Runs, WarmUp, [&](int) {
               scaleScreen(scaler, screen.Width, screen.Height, screen.Pixels.data(), table,
                           target.Width, target.Height, picture.data(), target.Width);
           }));
}

} // namespace

int main() {
    Screen screen = menuScreen();
    FillScratch scratch;
    report("picture: the menu's two fills of a pass",
           medianMilliseconds(Runs, WarmUp, [&](int run) {
               floodFill(screen, scratch, 70, 10, 1 + run % 50, 57);
               floodFill(screen, scratch, 70, 17, 254 - run % 50, 57);
           }));
    scaling("picture: the screen scaled whole to 960x720", screen, 960, 720);
    scaling("picture: the screen scaled whole to 847x635 (the bench's page)", screen, 847, 635);
    scaling("picture: the screen scaled whole to 1024x768 (1366x768)", screen, 1366, 768);
    return 0;
}
