#pragma once
#include <string>

#include "support/test_support.hpp"

// A row of text without its trailing blanks.
inline std::string trimmedRow(const Screen& screen, int row) {
    std::string text = textOnRow(screen, row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A copy of the screen's picture and mode, to look at after the run.
inline Screen pictureOf(const Screen& screen) {
    Screen copy;
    copy.Mode = screen.Mode;
    copy.Width = screen.Width;
    copy.Height = screen.Height;
    copy.Pixels = screen.Pixels;
    return copy;
}

// Pixels of the rectangle (inclusive) that are not colour 0.
inline int litPixels(const Screen& screen, int left, int top, int right, int bottom) {
    int lit = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            lit += pixel(screen, x, y) != 0;
    return lit;
}

// Runs the operation until the host stops it, which must happen.
template <typename Operation> void runUntilStopped(TestGame& t, double at, Operation operation) {
    t.host.StopAt = at;
    EXPECT_THROW(operation(t.game), QuitRequested);
}
