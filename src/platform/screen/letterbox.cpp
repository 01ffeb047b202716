/*
 * Fits the screen's picture into a window by one scale for both directions, then centres it.
 */
#include "platform/screen/letterbox.hpp"

#include <algorithm>
#include <cmath>

#include "platform/screen/screen.hpp"

namespace {

constexpr double GraphicsPixelHeight = 1.2; // 320x200 shown at 4:3, as on the old monitors

} // namespace

PictureRect letterbox(const Screen& screen, int windowWidth, int windowHeight) {
    const double shownWidth = screen.Width;
    const double shownHeight = screen.Mode == ScreenMode::GraphicsMode
                                   ? screen.Height * GraphicsPixelHeight
                                   : screen.Height;
    // The tighter direction decides. A 320x200 graphics screen counts as 320x240, so a 1000x600
    // window gives min(3.125, 2.5) = 2.5: a picture of 800x600 with X at 100.
    const double scale = std::min(windowWidth / shownWidth, windowHeight / shownHeight);
    // Rounding may not push the size past the window. The upper bound is raised to 1 for a window
    // of no width, since clamp needs its bounds in order.
    const int width =
        std::clamp(static_cast<int>(std::lround(shownWidth * scale)), 1, std::max(1, windowWidth));
    const int height = std::clamp(static_cast<int>(std::lround(shownHeight * scale)), 1,
                                  std::max(1, windowHeight));
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}
