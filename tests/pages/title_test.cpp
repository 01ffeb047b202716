/*
 * Plays the title and the main menu on a headless host with keys sent at set times, then judges
 * pictures taken on the way. The pictures are needed because the menu leaves a clear screen
 * behind. Where an OnFrame handler picks its moments by the time of the frame, those times and the
 * ones given to send depend on each other and must be changed together. Every run is ended by the
 * key 3; StopAt is only a limit for a run that does not end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "flow/main_menu.hpp"
#include "pages/screen_checks.hpp"
#include "pages/title.hpp"

namespace {

// Grey squares of the menu: cells whose outline is colour 7 at both corners, away from the
// frames.
int greySquares(const Screen& screen) {
    int squares = 0;
    for (int cx = 0; cx < 40; ++cx)
        for (int cy = 0; cy < 25; ++cy) {
            // Leaves out cells 8 to 32 across and 2 to 9 down, which are pixels 64 to 263 and 16
            // to 79, the exact area of the outer frame.
            if (cx > 7 && cx < 33 && cy > 1 && cy < 10)
                continue;
            squares +=
                pixel(screen, 8 * cx, 8 * cy) == 7 && pixel(screen, 8 * cx + 7, 8 * cy + 7) == 7;
        }
    return squares;
}

// Pixels that differ from their mirror image through the centre of the screen, outside the
// rows of the title texts and their mirrored rows.
int unmirrored(const Screen& screen) {
    // Both pixels of an unequal pair are visited, so each such pair counts twice.
    int off = 0;
    for (int y = 0; y < 200; ++y) {
        // Text rows are 8 pixels high and count from 1. Row 12 mirrors to row 14, and rows 21 to
        // 23 mirror to rows 3 to 5, so those are left out as well.
        const int row = y / 8 + 1, mirroredRow = (199 - y) / 8 + 1;
        const auto textRow = [](int r) { return r == 12 || (r >= 21 && r <= 23); };
        if (textRow(row) || textRow(mirroredRow))
            continue;
        for (int x = 0; x < 320; ++x)
            off += pixel(screen, x, y) != pixel(screen, 319 - x, 199 - y);
    }
    return off;
}

// Row of the menu inside the inner frame, columns 10 to 32; outside it the fills colour the
// background of the text.
std::string menuRow(const Screen& screen, int row) {
    return textOnRow(screen, row).substr(9, 23);
}

} // namespace

TEST(Title, EnterCutsTheSweepShortAndASecondEnterEndsTheStars) {
    TestGame t;
    t.game.CustomKeyboard = 1;
    t.game.Bindings.quitKey = "Q";
    t.press({"\r"});
    std::optional<Screen> early, late; // the title during its still passes
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>&,
                         double now) {
        if (now >= 1 && !early)
            early = pictureOf(screen);
        if (now >= 4.5 && !late)
            late = pictureOf(screen);
    };
    t.host.send(5, "\r");
    t.host.send(6, "3");
    t.host.StopAt = 60;
    showTitle(t.game);
    runMainMenu(t.game);
    EXPECT_EQ(t.game.CustomKeyboard, 0);
    EXPECT_EQ(t.game.Bindings.quitKey, "q");
    EXPECT_EQ(t.screen().Mode, ScreenMode::GraphicsMode);
    EXPECT_EQ(litPixels(t.screen(), 0, 0, 319, 199), 0); // the menu ends on a clear screen
    EXPECT_LT(t.game.Time.Seconds, 7);                   // the second Enter ended the stars

    ASSERT_TRUE(early && late);
    EXPECT_EQ(early->Pixels, late->Pixels) << "the title stands still until the stars";
    // Only the first line of the sweep, from (0, 0) to (320, 8), in colour 255.
    EXPECT_EQ(pixel(*early, 0, 0), 255);
    EXPECT_EQ(pixel(*early, 160, 4), 255);
    // This area lies below the first line and above the title on row 12, which begins at y 88;
    // further lines of the sweep would show here.
    EXPECT_EQ(litPixels(*early, 0, 10, 319, 87), 0);
    EXPECT_EQ(textOnRow(*early, 12).substr(0, 22), "              TAMBOREL");
    std::vector<std::string> credits;
    for (int row = 21; row <= 23; ++row) {
        const std::string text = trimmedRow(*early, row);
        const std::size_t first = text.find_first_not_of(' ');
        // On a blank row first would be npos, and the substr below would throw.
        ASSERT_NE(first, std::string::npos) << "row " << row;
        const std::size_t length = text.size() - first;
        EXPECT_LE(length, 39u);
        // first counts from 0 and columns from 1. A line of 20 characters starts in column (41 -
        // 20) / 2 = 10, one of 39 in column 1.
        EXPECT_EQ(first + 1, (41 - length) / 2) << "row " << row << " is centred";
        credits.push_back(text.substr(first));
    }
    EXPECT_NE(credits[2].find("Enter"), std::string::npos);
}

TEST(Title, TheWholeSweepThenStillnessThenMirroredStars) {
    TestGame t;
    std::optional<Screen> afterSweep, stars;
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>&,
                         double now) {
        if (now >= 8 && !afterSweep)
            afterSweep = pictureOf(screen);
        // Overwritten on each frame, so what remains is the last graphics picture before 17.5,
        // ahead of the 3 sent at 18.
        if (now < 17.5 && screen.Mode == ScreenMode::GraphicsMode)
            stars = pictureOf(screen);
    };
    t.host.send(18, "3");
    t.host.StopAt = 60;
    showTitle(t.game);
    runMainMenu(t.game);
    ASSERT_TRUE(afterSweep && stars);
    // The last line of the sweep runs from (319, 196) in colour 255 - 63.
    EXPECT_EQ(pixel(*afterSweep, 319, 196), 192);
    EXPECT_EQ(pixel(*afterSweep, 0, 0), 255);
    EXPECT_EQ(textOnRow(*afterSweep, 12).substr(14, 8), "TAMBOREL");
    // Shows that unmirrored can tell the difference, which gives the low count for the stars its
    // meaning.
    EXPECT_GT(unmirrored(*afterSweep), 10000) << "the sweep itself is not mirrored";
    // The stars: white rows and black columns in mirrored pairs.
    int white = 0;
    for (const std::uint8_t p : stars->Pixels)
        white += p == 15;
    // An empty screen would be mirrored too, so the stars must first be shown to cover a good part
    // of the 64000 pixels.
    EXPECT_GT(white, 10000);
    EXPECT_LT(unmirrored(*stars), 1000);
}

TEST(MainMenu, ShowsTheChoicesInTheirFramesAndEndsOnThree) {
    TestGame t;
    Screen menu;
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>&,
                         double now) {
        if (now < 0.5)
            menu = pictureOf(screen);
    };
    t.host.send(0.5, "3");
    t.host.StopAt = 10;
    runMainMenu(t.game);
    EXPECT_EQ(litPixels(t.screen(), 0, 0, 319, 199), 0);
    EXPECT_GT(t.game.Pages.CycleHue, 2);

    EXPECT_EQ(menuRow(menu, 4), "  1 for instructions   ");
    EXPECT_EQ(menuRow(menu, 6), "  2 to set up your own ");
    EXPECT_EQ(menuRow(menu, 7), "    input preferences  ");
    EXPECT_EQ(menuRow(menu, 9), "  3 to play            ");
    // Four corners of the outer frame, two opposite corners of the inner one, then a point on the
    // outer top edge and one on the inner bottom edge.
    for (const auto& [x, y] : {std::pair{64, 16},
                               {263, 79},
                               {64, 79},
                               {263, 16},
                               {69, 20},
                               {258, 75},
                               {160, 16},
                               {160, 75}})
        EXPECT_EQ(pixel(menu, x, y), 7) << x << ", " << y;
    EXPECT_NE(pixel(menu, 66, 18), 0); // the band between the frames is filled
    EXPECT_EQ(pixel(menu, 72, 23), 0); // inside the inner frame nothing is
}

TEST(MainMenu, CycleHueNeverTakesTheFrameColour) {
    for (const int start : {5, 246}) {
        TestGame t;
        t.game.Pages.CycleHue = start;
        std::vector<int> hues;
        t.host.OnFrame = [&](HeadlessHost&, const Screen&, std::deque<std::string>&, double) {
            if (hues.empty() || hues.back() != t.game.Pages.CycleHue)
                hues.push_back(t.game.Pages.CycleHue);
        };
        t.host.send(0.6, "3");
        t.host.StopAt = 10;
        runMainMenu(t.game);
        EXPECT_EQ(std::count(hues.begin(), hues.end(), 7), 0);
        EXPECT_EQ(std::count(hues.begin(), hues.end(), 248), 0);
        // The hue that comes after the one left out: 8 after 7, 249 after 248. Seeing it once
        // proves that the cycle got past the gap and did not merely stop short of it.
        const int skipped = start == 5 ? 8 : 249;
        EXPECT_EQ(std::count(hues.begin(), hues.end(), skipped), 1) << "from " << start;
    }
}

TEST(MainMenu, AnyOtherKeyRedrawsTheMenuFromAnEmptyScreen) {
    TestGame t;
    std::optional<int> before; // grey squares when the key is typed
    int fewest = 1000;         // the fewest seen in the moments after it
    double pressedAt = 0;
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                         double now) {
        if (!before && now >= 3) {
            before = greySquares(screen);
            keys.push_back("x");
            pressedAt = now;
        } else if (before && now <= pressedAt + 0.3) {
            fewest = std::min(fewest, greySquares(screen));
        }
    };
    t.host.send(3.5, "3");
    t.host.StopAt = 10;
    runMainMenu(t.game);
    ASSERT_TRUE(before);
    // There must be more than five squares beforehand, so that a fall to one at most means the
    // screen was cleared.
    EXPECT_GT(*before, 5);
    EXPECT_LE(fewest, 1);
}

TEST(MainMenu, TheInstructionsAndTheCustomInputAreaComeBackToTheMenu) {
    TestGame t;
    t.game.CustomKeyboard = 1; // the short page, which any key ends
    std::vector<std::string> pages;
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>&, double) {
        std::string page = "other";
        if (screen.Mode == ScreenMode::TextPageMode)
            page = "instructions";
        else if (menuRow(screen, 4) == "   CUSTOM INPUT AREA   ")
            page = "custom input area";
        else if (menuRow(screen, 9) == "  3 to play            ")
            page = "menu";
        // Frames caught between pages count as "other" and are passed over, and a page is entered
        // only when it differs from the last one.
        if (page != "other" && (pages.empty() || pages.back() != page))
            pages.push_back(page);
    };
    // 1 opens the instructions, z ends them, 2 opens the input area, x leaves it and 3 ends the
    // menu.
    t.host.send(0.3, "1");
    t.host.send(0.6, "z");
    t.host.send(0.9, "2");
    t.host.send(1.5, "x");
    t.host.send(2.0, "3");
    t.host.StopAt = 10;
    runMainMenu(t.game);
    const std::vector<std::string> expected = {"menu", "instructions", "menu", "custom input area",
                                               "menu"};
    EXPECT_EQ(pages, expected);
    EXPECT_EQ(t.screen().Mode, ScreenMode::GraphicsMode);
}
