#include <gtest/gtest.h>

#include <cmath>

#include "platform/screen/rounding.hpp"
#include "support/test_support.hpp"

namespace {

int at(Screen& s, int x, int y) {
    return pixelAt(s, x, y);
}

int countColor(const Screen& s, int color) {
    int n = 0;
    for (auto p : s.Pixels)
        n += p == color;
    return n;
}

} // namespace

TEST(Rounding, TiesGoToTheEvenNeighbour) {
    const std::pair<double, long> cases[] = {{0.5, 0},   {1.5, 2},  {2.5, 2},  {-0.5, 0},
                                             {-1.5, -2}, {3.49, 3}, {3.51, 4}, {319.5, 320}};
    for (auto [value, expected] : cases)
        EXPECT_EQ(roundToEven(value), expected) << value;
}

TEST(Screen, DrawingIsClippedNeverWrapped) {
    Screen s;
    fillBox(s, 0, 176, 320, 177, 7);
    EXPECT_EQ(at(s, 0, 176), 7);
    EXPECT_EQ(at(s, 319, 177), 7);
    EXPECT_EQ(at(s, 0, 178), 0);
    EXPECT_EQ(countColor(s, 7), 640);

    Screen t;
    drawLine(t, 310, 100, 330, 100, 9); // runs off the right edge: no wrap onto the next row
    EXPECT_EQ(countColor(t, 9), 10);
    EXPECT_EQ(at(t, 0, 101), 0);
    drawBox(t, -1, 204, 5, 190, 3); // corners off the screen
    EXPECT_EQ(at(t, 5, 199), 3);
    EXPECT_EQ(at(t, 0, 190), 3);
}

TEST(Screen, PixelAtGivesMinusOneOffTheScreen) {
    Screen s;
    fillBox(s, 0, 0, 319, 199, 2);
    const std::pair<double, double> outside[] = {
        {320, 100}, {4, -4}, {-1, 0}, {0, 200}, {319.5, 0}};
    for (auto [x, y] : outside)
        EXPECT_EQ(pixelAt(s, x, y), -1) << x << "," << y;
    EXPECT_EQ(pixelAt(s, 319.4, 199.5), -1); // 199.5 goes to the even 200, below the screen
    EXPECT_EQ(pixelAt(s, 319.4, 198.5), 2);
}

TEST(Screen, CoordinatesRoundHalfToEven) {
    Screen s;
    fillBox(s, 2.5, 2.5, 2.5, 2.5, 5); // (2, 2)
    fillBox(s, 3.5, 0, 3.5, 0, 6);     // (4, 0)
    EXPECT_EQ(at(s, 2, 2), 5);
    EXPECT_EQ(at(s, 3, 2), 0);
    EXPECT_EQ(at(s, 4, 0), 6);
}

TEST(Screen, BoxAndLineIncludeBothEnds) {
    Screen s;
    drawBox(s, 10, 10, 13, 12, 4);
    for (int x = 10; x <= 13; ++x) {
        EXPECT_EQ(at(s, x, 10), 4);
        EXPECT_EQ(at(s, x, 12), 4);
    }
    EXPECT_EQ(at(s, 10, 11), 4);
    EXPECT_EQ(at(s, 13, 11), 4);
    EXPECT_EQ(at(s, 11, 11), 0);

    drawLine(s, 50, 50, 54, 52, 1);
    EXPECT_EQ(at(s, 50, 50), 1);
    EXPECT_EQ(at(s, 54, 52), 1);
    drawLineTo(s, 54, 60, 8); // from the last point drawn
    EXPECT_EQ(at(s, 54, 53), 8);
    EXPECT_EQ(at(s, 54, 60), 8);
}

TEST(Screen, FloodFillRules) {
    // A 5x5 ring of colour 7 holding a 3x3 inside, part of it already the fill colour.
    Screen s;
    drawBox(s, 10, 10, 14, 14, 7);
    fillBox(s, 11, 11, 12, 11, 9);
    floodFill(s, 12, 12, 9, 7);
    for (int y = 11; y <= 13; ++y)
        for (int x = 11; x <= 13; ++x)
            EXPECT_EQ(at(s, x, y), 9) << x << "," << y;
    EXPECT_EQ(at(s, 15, 12), 0); // outside the ring untouched

    // Regions join horizontally and vertically only: a diagonal gap does not leak.
    Screen d;
    fillBox(d, 0, 0, 319, 199, 7);
    fillBox(d, 20, 20, 20, 20, 0);
    fillBox(d, 21, 21, 21, 21, 0);
    floodFill(d, 20, 20, 3, 7);
    EXPECT_EQ(at(d, 20, 20), 3);
    EXPECT_EQ(at(d, 21, 21), 0);

    // A seed on the border colour or off the screen paints nothing.
    Screen b;
    drawBox(b, 10, 10, 14, 14, 7);
    floodFill(b, 10, 10, 4, 7);
    floodFill(b, -1, 5, 4, 7);
    floodFill(b, 100, 200, 4, 7);
    EXPECT_EQ(countColor(b, 4), 0);

    // The whole screen, other colours included, when there is no border colour on it.
    Screen w;
    fillBox(w, 0, 0, 100, 100, 12);
    floodFill(w, 200, 150, 1, 7);
    EXPECT_EQ(countColor(w, 1), 320 * 200);
}

TEST(Screen, AFillWithAScratchKeptFromFillToFillIsTheFillOfAFreshOne) {
    // The menu's way: two regions filled over and over with one scratch, the first left alone for
    // a while in between; it already holds pixels of the colour it is filled with.
    Screen kept, fresh;
    for (Screen* s : {&kept, &fresh}) {
        drawBox(*s, 64, 16, 263, 79, 7);
        drawBox(*s, 69, 20, 258, 75, 7);
        fillBox(*s, 100, 100, 140, 110, 5);
    }
    FillScratch scratch;
    int fills = 0;
    const auto fillBoth = [&](double y, int color) {
        const long written = floodFill(kept, scratch, 70, y, color, 7);
        ASSERT_EQ(written, floodFill(fresh, 70, y, color, 7)) << "fill " << fills;
        ASSERT_EQ(kept.Pixels, fresh.Pixels) << "fill " << fills;
        ++fills;
    };
    for (const int between : {0, 1, 2, 253, 254, 255, 256, 257, 511}) {
        fillBoth(10, 5);
        for (int fill = 0; fill < between; ++fill)
            fillBoth(17, 1 + fill % 6);
        fillBoth(10, 6);
    }
}

TEST(Screen, SaveAndRestoreBlockCopiesExactly) {
    Screen s;
    drawBox(s, 8, 40, 15, 47, 4);
    drawBevel(s, 8, 40);
    const Block block = saveBlock(s, 8, 40, 15, 47);
    EXPECT_EQ(block.Width, 8);
    EXPECT_EQ(block.Height, 8);
    restoreBlock(s, 16, 40, block);
    for (int y = 40; y < 48; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(at(s, 16 + x, y), at(s, 8 + x, y));
}

TEST(Screen, BevelShadesInsideTheRingAndKeepsTheCentre) {
    Screen s;
    fillBox(s, 0, 0, 7, 7, 11);
    drawBevel(s, 0, 0);
    EXPECT_EQ(at(s, 1, 6), 0);  // dark down the left
    EXPECT_EQ(at(s, 6, 1), 0);  // and along the top
    EXPECT_EQ(at(s, 6, 2), 15); // white down the right
    EXPECT_EQ(at(s, 2, 6), 15); // and along the bottom
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(at(s, i, 0), 11); // the outer ring keeps its colour
        EXPECT_EQ(at(s, 7, i), 11);
    }
    for (int y = 2; y <= 5; ++y)
        for (int x = 2; x <= 5; ++x)
            EXPECT_EQ(at(s, x, y), 11);
}

TEST(Text, NumbersCarryASignPlaceAndPrintOneMoreBlank) {
    EXPECT_EQ(formatNumber(0), " 0");
    EXPECT_EQ(formatNumber(7100), " 7100");
    EXPECT_EQ(formatNumber(-40), "-40");
    Screen s;
    printNumber(s, 42, false);
    EXPECT_EQ(s.TextColumn, 5);
}

TEST(Text, PositionFollowsTheTextAndWraps) {
    Screen s;
    setTextPosition(s, 3, 36);
    printText(s, "abcdef", false); // does not fit in the rest of row 3: starts on row 4
    EXPECT_EQ(textOnRow(s, 3), std::string(40, ' '));
    EXPECT_EQ(textOnRow(s, 4).substr(0, 7), "abcdef ");
    EXPECT_EQ(s.TextRow, 4);
    EXPECT_EQ(s.TextColumn, 7);

    setTextPosition(s, 6, 1);
    printText(s, std::string(45, 'x'), true); // longer than a row from column 1: runs on
    EXPECT_EQ(textOnRow(s, 6), std::string(40, 'x'));
    EXPECT_EQ(textOnRow(s, 7).substr(0, 6), "xxxxx ");
    EXPECT_EQ(s.TextRow, 8);
    EXPECT_EQ(s.TextColumn, 1);

    setTextPosition(s, 10, 1);
    printText(s, std::string(40, 'y'), true); // a full row and a line break: no empty row
    EXPECT_EQ(s.TextRow, 11);
}

TEST(Text, SpacesEraseAndTheLastRowNeverScrolls) {
    Screen s;
    setTextPosition(s, 22, 5);
    printText(s, "123", false);
    setTextPosition(s, 22, 5);
    printText(s, "   ", false);
    EXPECT_EQ(textOnRow(s, 22), std::string(40, ' '));
    for (int y = 168; y < 176; ++y)
        for (int x = 32; x < 56; ++x)
            ASSERT_EQ(at(s, x, y), 0);

    setTextPosition(s, 25, 1);
    printText(s, "last", true);
    EXPECT_EQ(s.TextRow, 25);
    EXPECT_EQ(s.TextColumn, 1);
    printText(s, "over", false);
    EXPECT_EQ(textOnRow(s, 25).substr(0, 4), "over");
}

TEST(Text, TextPageDoublesGlyphRowsInItsColour) {
    Screen s;
    setScreenMode(s, ScreenMode::TextPageMode);
    EXPECT_EQ(s.Width, 640);
    EXPECT_EQ(textColumns(s), 80);
    setTextColor(s, 7);
    printText(s, "_", false);
    // The underscore lies in the glyph's last row, doubled into pixel rows 14 and 15.
    EXPECT_EQ(at(s, 2, 14), 7);
    EXPECT_EQ(at(s, 2, 15), 7);
    EXPECT_EQ(at(s, 2, 13), 0);
}

TEST(Screen, CoordinatesFarOffTheScreenStayHarmless) {
    Screen s;
    drawLine(s, -1e12, 5, 5, 5, 3); // as far as the edge, and at once
    for (int x = 0; x <= 5; ++x)
        EXPECT_EQ(at(s, x, 5), 3);
    EXPECT_EQ(countColor(s, 3), 6);
    drawBox(s, std::nan(""), 0, 10, 10, 4);
    fillBox(s, -1e300, -1e300, 1e300, 1e300, 6);
    EXPECT_EQ(countColor(s, 6), 320 * 200);
    EXPECT_EQ(pixelAt(s, 1e300, 0), -1);
    EXPECT_EQ(formatNumber(HUGE_VAL), " 0");
    EXPECT_EQ(formatNumber(-1e30), "-1000000000000000000");
}
