/*
 * Draws the menu inside two frames and animates it until a key is typed. Each pass polls once,
 * refills the areas around the frames, steps the hue and may drop a square. The key is returned
 * unchecked, even one the menu does not list, so the caller decides what it means.
 */
#include "pages/menu.hpp"

#include <cmath>

#include "pages/cycle_hue.hpp"
#include "platform/page_steps.hpp"
#include "rules/game.hpp"

namespace {

// clang-format off
constexpr const char* MenuLines[] = {
    "",
    "",
    "",
    "           1 for instructions",
    "",
    "           2 to set up your own",
    "             input preferences",
    "",
    "           3 to play",
};
// clang-format on

void drawMenu(Game& game) {
    setTextColor(game.TheScreen, 7);
    clearScreen(game.TheScreen);
    printLines(game, MenuLines);
    drawBox(game, 64, 16, 263, 79, FrameColor);
    drawBox(game, 69, 20, 258, 75, FrameColor);
}

// A grey bevelled or a coloured square on a random cell away from the frames.
void dropSquare(Game& game) {
    const int cx = static_cast<int>(std::floor(40 * randomUnit(game)));
    const int cy = static_cast<int>(std::floor(25 * randomUnit(game)));
    const int kind = static_cast<int>(std::floor(2 * randomUnit(game)));
    // Skips columns 8 to 32 and rows 2 to 9. In pixels that is 64 to 263 by 16 to 79, exactly the
    // outer frame, so no square lands on the menu.
    if (cx > 7 && cx < 33 && cy > 1 && cy < 10)
        return;
    const int x0 = 8 * cx, y0 = 8 * cy;
    if (kind == 1) {
        drawBox(game, x0, y0, x0 + 7, y0 + 7, FrameColor);
        drawBevel(game, x0, y0);
    } else {
        drawBox(game, x0, y0, x0 + 7, y0 + 7, game.Pages.CycleHue);
        floodFill(game, x0 + 4, y0 + 4, game.Pages.CycleHue, FrameColor);
    }
}

// The fills pace the animation; the pass that reads the key is finished first.
std::string animateUntilKey(Game& game) {
    std::string key;
    while (key.empty()) {
        key = pollKey(game);
        floodFill(game, 70, 10, game.Pages.CycleHue, FrameColor);
        // The first fill starts above the outer frame, this one between the two frames; a hue of
        // 40 there gives 215 here.
        floodFill(game, 70, 17, 255 - game.Pages.CycleHue, FrameColor);
        stepCycleHue(game);
        dropSquare(game);
    }
    return key;
}

} // namespace

std::string runMenuPage(Game& game) {
    drawMenu(game);
    answerTo(game, answersOf({{"3", "Play"}, {"1", "Instructions"}, {"2", "Keys"}}));
    return animateUntilKey(game);
}
