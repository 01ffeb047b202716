/*
 * Steps the hue through 0 to 255, skipping 7 and 248: 6 goes to 8.
 */
#include "play/cycle_hue.hpp"

#include "play/game.hpp"

namespace {
constexpr int FrameColor = 7;
}

void stepCycleHue(Game& game) {
    game.CycleHue = (game.CycleHue + 1) % 256;
    if (game.CycleHue == FrameColor || game.CycleHue == 255 - FrameColor)
        ++game.CycleHue;
}
