/*
 * Checks the colour table against picked entries and the glyphs for printable ASCII against the
 * rules that text drawing leans on: distinct shapes, free edges between letters, and bars that
 * join. The glyph tests look at row bytes directly through glyphFor, with blank telling an empty
 * glyph from a drawn one. The last test goes through a Screen instead, printing a string and
 * reading its row back in each mode.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/screen/font.hpp"
#include "platform/screen/palette.hpp"
#include "platform/screen/screen.hpp"
#include "support/test_support.hpp"

namespace {

bool blank(const Glyph& glyph) {
    for (auto row : glyph)
        if (row != 0)
            return false;
    return true;
}

} // namespace

TEST(Palette, SpotChecksAcrossTheRuns) {
    struct Case {
        int Index;
        Rgb Expected;
    };
    // Several picks are neighbours where the colours jump, such as 103 and 104 or 247 and 248, so
    // a table shifted by one entry fails.
    const Case cases[] = {
        {0, {0, 0, 0}},         {4, {170, 0, 0}},      {5, {170, 0, 170}},   {7, {170, 170, 170}},
        {11, {85, 255, 255}},   {15, {255, 255, 255}}, {16, {0, 0, 0}},      {31, {255, 255, 255}},
        {32, {0, 0, 255}},      {40, {255, 0, 0}},     {55, {0, 65, 255}},   {56, {125, 125, 255}},
        {103, {182, 198, 255}}, {104, {0, 0, 113}},    {175, {81, 89, 113}}, {176, {0, 0, 65}},
        {247, {45, 49, 65}},    {248, {0, 0, 0}},      {255, {0, 0, 0}},
    };
    const auto& palette = vgaPalette();
    for (const auto& [index, expected] : cases) {
        const Rgb& got = palette[static_cast<std::size_t>(index)];
        EXPECT_EQ(got.R, expected.R) << "entry " << index;
        EXPECT_EQ(got.G, expected.G) << "entry " << index;
        EXPECT_EQ(got.B, expected.B) << "entry " << index;
    }
}

TEST(Font, EveryGlyphIsDistinctAndOnlySpaceIsBlank) {
    for (int a = 32; a <= 126; ++a) {
        const Glyph& glyph = glyphFor(static_cast<char>(a));
        EXPECT_EQ(blank(glyph), a == ' ') << char(a);
        // Starting at a + 1 compares each pair once and never a glyph with itself.
        for (int b = a + 1; b <= 126; ++b)
            EXPECT_NE(glyph, glyphFor(static_cast<char>(b))) << char(a) << " and " << char(b);
    }
}

TEST(Font, CharactersOutsidePrintableAsciiAreBlank) {
    // Where char is signed, '\x80' and '\xff' are negative, so a plain index into a table would
    // miss it.
    for (const char c : {'\0', '\t', '\r', '\x1f', '\x7f', '\x80', '\xff'})
        EXPECT_TRUE(blank(glyphFor(c))) << int(static_cast<unsigned char>(c));
}

TEST(Font, CursorGaugeAndLetterSpacing) {
    EXPECT_EQ(glyphFor('_')[7], 0xFF); // cursor and gauge bars run on unbroken
    for (auto row : glyphFor('|'))
        EXPECT_NE(row, 0) << "| is a full-height bar";
    // Only these may use the bottom row; even ';' must leave it empty.
    const std::string descenders = "gjpqy,_|";
    for (int c = 32; c <= 126; ++c) {
        const Glyph& glyph = glyphFor(static_cast<char>(c));
        if (descenders.find(char(c)) == std::string::npos) {
            EXPECT_EQ(glyph[7], 0) << char(c) << " keeps row 7 free";
        }
        if (std::isalnum(c)) {
            for (auto row : glyph)
                EXPECT_EQ(row & 1, 0) << char(c) << " keeps column 7 free";
        }
    }
}

TEST(Font, PrintedTextReadsBackInBothModes) {
    for (const ScreenMode mode : {ScreenMode::GraphicsMode, ScreenMode::TextPageMode}) {
        Screen s;
        setScreenMode(s, mode);
        printText(s, "Hi 0O", false);
        const std::string row = textOnRow(s, 1);
        // The row comes back at full width: 35 blanks follow the five characters in 40 columns, 75
        // in 80.
        EXPECT_EQ(row, "Hi 0O" + std::string(static_cast<std::size_t>(textColumns(s)) - 5, ' '))
            << (mode == ScreenMode::TextPageMode ? "text page" : "graphics");
    }
}
