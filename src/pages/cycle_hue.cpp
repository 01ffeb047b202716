#include "pages/cycle_hue.hpp"

#include "rules/game.hpp"

void stepCycleHue(Game& game) {
    game.Pages.CycleHue = (game.Pages.CycleHue + 1) % 256;
    // The menus fill with this colour and with its mirror 255 - hue: both must differ from the
    // frames' colour. The game-over ring fills with the colour alone and skips only the frames'.
    if (game.Pages.CycleHue == FrameColor || game.Pages.CycleHue == 255 - FrameColor)
        ++game.Pages.CycleHue;
}
