/*
 * Checks that a box reaching past column 319 is cut there, and that pixels outside the screen read
 * -1.
 */
#include <gtest/gtest.h>

#include "support/test_support.hpp"

TEST(Screen, FillBoxClipsAtTheRightEdge) {
    TestGame t;
    fillBox(t.screen(), 0, 176, 320, 177, 7);
    EXPECT_EQ(pixelAt(t.screen(), 319, 176), 7);
    EXPECT_EQ(pixelAt(t.screen(), 0, 177), 7);
    EXPECT_EQ(pixelAt(t.screen(), 0, 178), 0);
    EXPECT_EQ(pixelAt(t.screen(), 320, 100), -1);
    EXPECT_EQ(pixelAt(t.screen(), 4, -4), -1);
}
