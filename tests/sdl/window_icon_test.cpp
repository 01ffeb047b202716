#include "hosts/sdl/window_icon.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace {

std::uint32_t pixelAt(const std::vector<std::uint32_t>& pixels, int size, int x, int y) {
    return pixels[std::size_t(y) * std::size_t(size) + std::size_t(x)];
}

struct PixelCase {
    int X, Y;
    std::uint32_t Colour;
};

// A 4-unit blue square outlined in red with a stroke one and a half units wide, over green.
TEST(WindowIcon, FillsAndOutlinesEachShapeInOrder) {
    const IconShape shapes[] = {{0, 0, 10, 10, 0x00ff00, 0, false},
                                {3, 3, 4, 4, 0x0000ff, 0xff0000, true}};
    const auto pixels = drawIcon({10, 1.5f, shapes});
    ASSERT_EQ(pixels.size(), 100u);
    const PixelCase cases[] = {
        {0, 0, 0xff00ff00}, {1, 1, 0xff00ff00}, // the ground
        {2, 2, 0xffff0000}, {3, 3, 0xffff0000}, // the outline: both pixels its edge runs between
        {6, 6, 0xffff0000}, {7, 7, 0xffff0000}, {2, 5, 0xffff0000},
        {5, 7, 0xffff0000}, {4, 4, 0xff0000ff}, {5, 5, 0xff0000ff}, // the fill within
        {8, 8, 0xff00ff00}, {1, 5, 0xff00ff00},                     // beyond the outline
    };
    for (const PixelCase& pixel : cases)
        EXPECT_EQ(pixelAt(pixels, 10, pixel.X, pixel.Y), pixel.Colour)
            << "at " << pixel.X << "," << pixel.Y;
}

TEST(WindowIcon, LeavesWhatNoShapeCoversClear) {
    const IconShape shapes[] = {{1, 1, 1, 1, 0xffffff, 0, false}};
    const auto pixels = drawIcon({3, 1.0f, shapes});
    EXPECT_EQ(pixelAt(pixels, 3, 0, 0), 0u);
    EXPECT_EQ(pixelAt(pixels, 3, 1, 1), 0xffffffffu);
}

// The game's icon as its SVG draws it: grey borders above and below, the cyan upright bar.
TEST(WindowIcon, GameIconIsTheGamesOwnArt) {
    const IconArt art = gameIconArt();
    ASSERT_EQ(art.Size, 64);
    const auto pixels = drawIcon(art);
    const PixelCase cases[] = {
        {0, 0, 0xff000000},   {32, 6, 0xffaaaaaa},  {32, 57, 0xffaaaaaa},
        {32, 30, 0xff55ffff}, {27, 30, 0xff00aaaa}, {10, 18, 0xff5555ff},
    };
    for (const PixelCase& pixel : cases)
        EXPECT_EQ(pixelAt(pixels, 64, pixel.X, pixel.Y), pixel.Colour)
            << "at " << pixel.X << "," << pixel.Y;
}

} // namespace
