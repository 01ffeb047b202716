#include <gtest/gtest.h>

#include <vector>

#include "platform/screen/letterbox.hpp"
#include "platform/screen/screen.hpp"
#include "platform/screen/sharp_scaling.hpp"

namespace {

TEST(Letterbox, TheLargestPictureOfTheScreensShapeCentredInTheWindow) {
    struct Case {
        ScreenMode mode;
        int windowWidth, windowHeight;
        PictureRect picture;
    };
    const Case cases[] = {
        {ScreenMode::GraphicsMode, 960, 720, {0, 0, 960, 720}}, // 320x200 at 4:3
        {ScreenMode::GraphicsMode, 1920, 1080, {240, 0, 1440, 1080}},
        {ScreenMode::GraphicsMode, 640, 1000, {0, 260, 640, 480}},
        {ScreenMode::GraphicsMode, 321, 241, {0, 0, 321, 241}}, // 240.75 rounds up
        {ScreenMode::TextPageMode, 960, 720, {0, 0, 960, 720}}, // 640x480 is 4:3 already
        {ScreenMode::TextPageMode, 1000, 480, {180, 0, 640, 480}},
        {ScreenMode::GraphicsMode, 1, 1, {0, 0, 1, 1}}, // never empty
        {ScreenMode::GraphicsMode, 0, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        Screen screen;
        setScreenMode(screen, c.mode);
        const PictureRect got = letterbox(screen, c.windowWidth, c.windowHeight);
        EXPECT_EQ(got, c.picture) << c.windowWidth << "x" << c.windowHeight << ": " << got.X << ","
                                  << got.Y << " " << got.Width << "x" << got.Height;
    }
}

TEST(SharpScaling, WholeMultiplesCopyAndOtherSizesBlendOnlyAtPixelEdges) {
    struct Case {
        int source, target;
        std::vector<int> first;
        std::vector<int> second;
        std::vector<unsigned> weight; // 256ths of the second
    };
    const Case cases[] = {
        {2, 2, {0, 1}, {0, 1}, {0, 0}},                   // the same size
        {2, 4, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 0, 0}}, // twice: plain copies
        {2, 3, {0, 0, 1}, {0, 1, 1}, {0, 128, 0}},        // the middle one is blended
        {3, 2, {0, 1}, {1, 2}, {64, 192}}, // smaller: the multiple is 1, every pixel blended
        {1, 3, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        // 8/3: enlarged three times, the multiple just above, then brought down: narrow edges.
        {3, 8, {0, 0, 0, 1, 1, 1, 2, 2}, {0, 0, 1, 1, 1, 2, 2, 2}, {0, 0, 80, 0, 0, 176, 0, 0}},
    };
    for (const Case& c : cases) {
        const AxisSamples samples = sampleAxis(c.source, c.target);
        EXPECT_EQ(samples.First, c.first) << c.source << " to " << c.target;
        EXPECT_EQ(samples.Second, c.second) << c.source << " to " << c.target;
        EXPECT_EQ(samples.Weight, std::vector<std::uint32_t>(c.weight.begin(), c.weight.end()))
            << c.source << " to " << c.target;
    }
}

TEST(SharpScaling, ABlendMixesEachChannelByItsWeight) {
    const std::uint8_t indices[] = {0, 1};
    std::array<std::uint32_t, 256> colours{};
    colours[0] = 0x00000000;
    colours[1] = 0xFFFFFFFF;
    SharpScaler scaler;
    std::uint32_t out[3] = {};
    scaleScreen(scaler, 2, 1, indices, colours, 3, 1, out, 3);
    EXPECT_EQ(out[0], 0x00000000u);
    EXPECT_EQ(out[1], 0x7F7F7F7Fu);
    EXPECT_EQ(out[2], 0xFFFFFFFFu);
}

} // namespace
