#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "flow/main_menu.hpp"
#include "pages/screen_checks.hpp"
#include "pages/title.hpp"

namespace {

bool outsideTheOuterFrame(int x, int y) {
    return x < 64 || x > 263 || y < 16 || y > 79;
}

struct MenuSquare {
    int cx, cy, kind;
    // A colour square's fill spreads into the area outside the frames.
    bool colours() const { return kind == 0 && !(cx > 7 && cx < 33 && cy > 1 && cy < 10); }
};

// The squares the menu drops, pass by pass, from a seed: three draws a pass and no others.
std::vector<MenuSquare> squaresFrom(unsigned seed, int passes) {
    TestGame reference;
    reference.game.Generator.seed(seed);
    const auto below = [&](int n) {
        return static_cast<int>(std::floor(static_cast<float>(n) * randomUnit(reference.game)));
    };
    std::vector<MenuSquare> squares;
    for (int pass = 0; pass < passes; ++pass) {
        const int cx = below(40), cy = below(25);
        squares.push_back({cx, cy, below(2)});
    }
    return squares;
}

} // namespace

TEST(EdgeCasesTitle, TheFirstOuterFillPaintsColourZeroOverColourZero) {
    TestGame t;
    bool looked = false;
    int litOutside = -1, band = -1;
    t.lookAfterEveryStep([&](std::deque<std::string>&) {
        const Screen& s = t.screen();
        if (looked || pixel(s, 66, 18) == 0)
            return; // until the band between the frames is filled for the first time
        looked = true;
        band = pixel(s, 66, 18);
        litOutside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                litOutside += outsideTheOuterFrame(x, y) && pixel(s, x, y) != 0;
    });
    runUntilStopped(t, 0.3, runMainMenu);
    ASSERT_TRUE(looked);
    EXPECT_EQ(band, 255);
    EXPECT_EQ(litOutside, 0);
}

// A grey square at cell (8, 1) closes in the outer fill's point (70, 10): from then on that
// fill recolours only the square's inside, and the rest of the outer area keeps its colour
// until a colour square's fill spreads into it.
TEST(EdgeCasesTitle, AGreySquareAtColumnEightRowOneClosesTheFillPoint) {
    unsigned seed = 0;
    int closing = 0, nextColour = 0; // the passes of the grey square and of the next colour one
    for (unsigned s = 1; s < 5000 && seed == 0; ++s) {
        const auto squares = squaresFrom(s, 60);
        for (int k = 0; k + 3 < 60 && seed == 0; ++k) {
            const MenuSquare& q = squares[static_cast<std::size_t>(k)];
            if (q.cx != 8 || q.cy != 1 || q.kind != 1)
                continue;
            int d = 1;
            while (k + d < 60 && !squares[static_cast<std::size_t>(k + d)].colours())
                ++d;
            if (d >= 3 && k + d < 60) {
                seed = s;
                closing = k;
                nextColour = k + d;
            }
            break;
        }
    }
    ASSERT_NE(seed, 0u);

    TestGame t;
    t.game.Generator.seed(seed);
    // A cell that no square touches up to the next colour square, far from (8, 1).
    const auto squares = squaresFrom(seed, nextColour + 1);
    int farX = -1, farY = -1;
    for (int cell = 999; cell >= 0 && farX < 0; --cell) {
        const int cx = cell % 40, cy = cell / 40;
        bool touched = !outsideTheOuterFrame(8 * cx, 8 * cy) || cy < 3;
        for (const MenuSquare& q : squares)
            touched |= q.cx == cx && q.cy == cy;
        if (!touched) {
            farX = 8 * cx + 4;
            farY = 8 * cy + 4;
        }
    }
    ASSERT_GE(farX, 0);

    int hue = 0, previousHue = 0, passes = 0; // CycleHue as last seen, and its steps so far
    std::optional<int> closedAfter;           // steps seen when the grey square stood closed
    int farWhenClosed = -1, hueWhenClosed = -1, farChanges = 0;
    int insideAtNextColour = -1, hueOfLastFill = -1;
    t.lookAfterEveryStep([&](std::deque<std::string>& keys) {
        const Screen& s = t.screen();
        if (insideAtNextColour >= 0 && keys.empty())
            keys.push_back("3");
        if (t.game.Pages.CycleHue != hue) {
            previousHue = hue;
            hue = t.game.Pages.CycleHue;
            ++passes;
        }
        if (!closedAfter) {
            if (pixel(s, 64, 8) == 7 && pixel(s, 71, 15) == 7 && pixel(s, 65, 9) == 0 &&
                pixel(s, 70, 14) == 15 && pixel(s, 66, 14) == 15) {
                closedAfter = passes;
                farWhenClosed = pixel(s, farX, farY);
                hueWhenClosed = previousHue;
            }
            return;
        }
        const int sinceClosing = passes - *closedAfter;
        if (sinceClosing < nextColour - closing) {
            farChanges += pixel(s, farX, farY) != farWhenClosed;
        } else if (insideAtNextColour < 0) {
            insideAtNextColour = pixel(s, 67, 11);
            hueOfLastFill = previousHue;
        }
    });
    t.host.StopAt = 30;
    try {
        runMainMenu(t.game);
    } catch (const QuitRequested&) {
    }

    ASSERT_TRUE(closedAfter) << "seed " << seed << ": no grey square at (8, 1)";
    EXPECT_EQ(*closedAfter, closing + 1) << "closed in pass " << closing;
    EXPECT_EQ(farWhenClosed, hueWhenClosed) << "until then the outer fill reached the far cell";
    EXPECT_EQ(farChanges, 0) << "the outer fill still reached the rest of the outer area";
    EXPECT_EQ(insideAtNextColour, hueOfLastFill) << "the square's inside takes the fill";
    EXPECT_NE(insideAtNextColour, farWhenClosed);
}
