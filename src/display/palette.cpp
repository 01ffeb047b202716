/*
 * Hands out one shared palette of 256 value-initialised colours.
 */
#include "display/palette.hpp"

const std::array<Rgb, 256>& vgaPalette() {
    static const std::array<Rgb, 256> palette{};
    return palette;
}
