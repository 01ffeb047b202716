#include "platform/screen/palette.hpp"

#include <cstddef>

namespace {

// The hardware's levels are 6-bit, 0 to 63.
struct Level6 {
    int R, G, B;
};

constexpr Level6 BaseColors[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

constexpr int GreyLevels[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// Each run of 24 hues is made of five levels, darkest first.
constexpr int RunLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
};

// The walk round the hue circle from blue, as indices into a run's levels (red, green, blue).
constexpr int HueWalk[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};

constexpr std::uint8_t to8Bit(int level) {
    return static_cast<std::uint8_t>((level * 255 + 31) / 63);
}

constexpr Rgb to8Bit(Level6 color) {
    return {to8Bit(color.R), to8Bit(color.G), to8Bit(color.B)};
}

constexpr std::array<Rgb, 256> buildPalette() {
    std::array<Rgb, 256> palette{}; // 248 to 255 stay black
    std::size_t index = 0;
    for (const Level6& color : BaseColors)
        palette[index++] = to8Bit(color);
    for (const int grey : GreyLevels)
        palette[index++] = to8Bit(Level6{grey, grey, grey});
    for (const auto& levels : RunLevels)
        for (const auto& hue : HueWalk)
            palette[index++] = to8Bit(Level6{levels[hue[0]], levels[hue[1]], levels[hue[2]]});
    return palette;
}

constexpr std::array<Rgb, 256> Palette = buildPalette();

} // namespace

const std::array<Rgb, 256>& vgaPalette() {
    return Palette;
}
