/*
 * Draws two nested frames, then repaints the area outside them and the band between them in
 * complementary hues at each poll until a key ends the wait.
 */
#include "pages/framed_key_wait.hpp"

#include "pages/cycle_hue.hpp"
#include "rules/game.hpp"

std::string framedKeyWait(Game& game) {
    drawBox(game, 67, 15, 260, 79, FrameColor);
    drawBox(game, 70, 18, 257, 76, FrameColor);
    std::string key;
    do {
        key = pollKey(game);
        floodFill(game, 70, 10, game.Pages.CycleHue, FrameColor);
        floodFill(game, 70, 16, 255 - game.Pages.CycleHue, FrameColor);
        stepCycleHue(game);
    } while (key.empty());
    return key;
}
