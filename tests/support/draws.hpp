#pragma once
#include <cmath>

#include "platform/console.hpp"
#include "platform/screen/rounding.hpp"
#include "support/test_support.hpp"

// A generator in the same state as a fresh test game's, to know which values come next.
struct Draws {
    TestGame reference;
    float next() { return randomUnit(reference.game); }
    int below(int n) { return static_cast<int>(std::floor(next() * static_cast<float>(n))); }
    int colour() { return static_cast<int>(roundToEven(next() * 254.0f + 1)); }
    void skip(int n) {
        for (int k = 0; k < n; ++k)
            next();
    }
};
