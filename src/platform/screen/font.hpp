#pragma once
#include <array>
#include <cstdint>

// The game's own 8x8 font for printable ASCII (32 to 126). Row 0 is the top; bit 7 is the
// leftmost pixel. Any other character draws as a blank.
using Glyph = std::array<std::uint8_t, 8>;
const Glyph& glyphFor(char character);
