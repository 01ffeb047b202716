/*
 * Checks how the indexed screen is placed in a window and scaled to its picture. The placement is
 * compared with rectangles worked out by hand. For the scaling, a table per axis names two source
 * pixels and a weight for each target pixel; the tables are checked first, and then serve as the
 * reference for whole pictures drawn by scaleScreen. The last test redraws a few changed rows with
 * a scaler that has already drawn the old screen, and expects the same result as a full draw of
 * the new one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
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
    // A picture is left, top, width, height. In 1920x1080 the height binds: 1080 * 4 / 3 = 1440
    // wide, and (1920 - 1440) / 2 = 240 is left on each side. In 640x1000 the width binds: 480
    // high, with 260 above.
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
    // The 80 in the last case: 3 pixels enlarged three times make 9, so target pixel 2 has its
    // centre at 2.5 * 9 / 8 = 2.8125. That lies 0.3125 of the way from the centre of enlarged
    // pixel 2 (source 0) to that of pixel 3 (source 1), and 0.3125 * 256 = 80. Where both
    // neighbours come from one source pixel, the weight is 0.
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
    // The middle pixel has weight 128, so each channel is (0 * 128 + 255 * 128) >> 8 = 127, or
    // 0x7F: the fraction is dropped, not rounded. The top byte is mixed like the others.
    scaleScreen(scaler, 2, 1, indices, colours, 3, 1, out, 3);
    EXPECT_EQ(out[0], 0x00000000u);
    EXPECT_EQ(out[1], 0x7F7F7F7Fu);
    EXPECT_EQ(out[2], 0xFFFFFFFFu);
}

// Each channel of a target pixel, as the rule says: the row's two screen pixels of each of its
// two screen rows mixed across by the column's weight, then those two mixed down by the row's.
std::uint32_t samplePixel(const std::vector<std::uint8_t>& screen, int screenWidth,
                          const std::array<std::uint32_t, 256>& colours, const AxisSamples& columns,
                          const AxisSamples& rows, int x, int y) {
    const auto mix = [](std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
        std::uint32_t mixed = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            // The two weights add up to 256, so the result is at most 255 and cannot spill into
            // the next channel. Weight 0 gives back a exactly.
            const std::uint32_t channel =
                (((a >> shift) & 0xff) * (256 - weight) + ((b >> shift) & 0xff) * weight) >> 8;
            mixed |= channel << shift;
        }
        return mixed;
    };
    const auto across = [&](int row) {
        const auto at = [&](int column) {
            return colours[screen[std::size_t(row) * std::size_t(screenWidth) +
                                  std::size_t(column)]];
        };
        return mix(at(columns.First[x]), at(columns.Second[x]), columns.Weight[x]);
    };
    // The order matters because each mix drops its fraction. With both weights 128 and the
    // channels 1, 0 above 1, 2, across then down gives 0, while down then across would give 1.
    return mix(across(rows.First[y]), across(rows.Second[y]), rows.Weight[y]);
}

TEST(SharpScaling, EveryPixelIsItsSamplesMixedAcrossThenDown) {
    std::array<std::uint32_t, 256> colours{};
    // The multiplier is odd, so the low 32 bits differ for every index and a wrongly picked pixel
    // cannot pass by sharing a colour.
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = std::uint32_t(i * 2654435761u);
    // A fixed seed, so a failure comes back the same on the next run.
    std::mt19937 random(11);
    const struct {
        int screenWidth, screenHeight, width, height;
    } cases[] = {{320, 200, 960, 720}, {320, 200, 1024, 768},  {320, 200, 321, 241},
                 {320, 200, 300, 190}, {640, 480, 1440, 1080}, {640, 480, 643, 483},
                 {3, 2, 8, 7},         {320, 200, 1280, 960}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> screen(std::size_t(c.screenWidth) * std::size_t(c.screenHeight));
        for (std::uint8_t& index : screen)
            index = static_cast<std::uint8_t>(random());
        SharpScaler scaler;
        std::vector<std::uint32_t> picture(std::size_t(c.width) * std::size_t(c.height));
        scaleScreen(scaler, c.screenWidth, c.screenHeight, screen.data(), colours, c.width,
                    c.height, picture.data(), c.width);
        const AxisSamples columns = sampleAxis(c.screenWidth, c.width);
        const AxisSamples rows = sampleAxis(c.screenHeight, c.height);
        // Counted rather than expected one by one: a broken scaler would otherwise print a failure
        // for each of up to 1.5 million pixels.
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (picture[std::size_t(y) * std::size_t(c.width) + std::size_t(x)] !=
                    samplePixel(screen, c.screenWidth, colours, columns, rows, x, y))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << c.screenWidth << "x" << c.screenHeight << " to " << c.width << "x"
                            << c.height;
    }
}

TEST(SharpScaling, ChangedRowsRedrawnGiveTheWholePictureOfTheNewScreen) {
    std::array<std::uint32_t, 256> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = 0xff000000u | std::uint32_t(i * 2654435761u >> 8);
    std::mt19937 random(7);
    std::vector<std::uint8_t> screen(320 * 200);
    // Carried through every case unchanged; each case alters its own copy.
    for (std::uint8_t& index : screen)
        index = static_cast<std::uint8_t>(random());
    const struct {
        int width, height, firstRow, lastRow;
    } cases[] = {{920, 690, 0, 0},   {920, 690, 199, 199}, {920, 690, 50, 80},
                 {640, 400, 10, 11}, {300, 190, 0, 199},   {1000, 777, 120, 121}};
    for (const auto& c : cases) {
        SharpScaler scaler;
        std::vector<std::uint32_t> picture(std::size_t(c.width) * std::size_t(c.height));
        scaleScreen(scaler, 320, 200, screen.data(), colours, c.width, c.height, picture.data(),
                    c.width);
        std::vector<std::uint8_t> changed = screen;
        // lastRow is included. The XOR with a nonzero value gives every pixel of these rows
        // another index.
        for (int row = c.firstRow; row <= c.lastRow; ++row)
            for (int x = 0; x < 320; ++x)
                changed[std::size_t(row) * 320 + std::size_t(x)] ^= 0x5a;
        std::vector<std::uint32_t> wanted(picture.size());
        // A separate scaler, so the wanted picture owes nothing to what the first one keeps
        // between calls.
        SharpScaler whole;
        scaleScreen(whole, 320, 200, changed.data(), colours, c.width, c.height, wanted.data(),
                    c.width);
        // Copied now, because the next call draws over picture in place.
        const std::vector<std::uint32_t> before = picture;
        // Must be given the scaler and the picture of the full draw above, since target rows
        // outside the span keep their old pixels.
        const RowSpan span =
            scaleScreenRows(scaler, 320, 200, changed.data(), colours, c.width, c.height,
                            picture.data(), c.width, c.firstRow, c.lastRow);
        EXPECT_EQ(picture, wanted) << c.width << "x" << c.height << " rows " << c.firstRow;
        // Only the rows given back were drawn, and each of them changed.
        for (int y = 0; y < c.height; ++y) {
            const auto row = [&](const std::vector<std::uint32_t>& p) {
                return std::vector<std::uint32_t>(p.begin() + std::ptrdiff_t(y) * c.width,
                                                  p.begin() + std::ptrdiff_t(y + 1) * c.width);
            };
            // Tests both ways: a changed row outside the span fails, and so does an unchanged row
            // inside it. End is one past the last row drawn: at 640x400, screen rows 10 to 11
            // become target rows 20 to 23, so First is 20 and End is 24.
            EXPECT_EQ(y >= span.First && y < span.End, row(before) != row(wanted))
                << c.width << "x" << c.height << " rows " << c.firstRow << ": target row " << y;
        }
    }
}

} // namespace
