#pragma once
#include <array>
#include <cstdint>

struct Rgb {
    std::uint8_t R, G, B;
};

// The VGA default palette, all 256 entries, as 8-bit red, green and blue.
const std::array<Rgb, 256>& vgaPalette();
