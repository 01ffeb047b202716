#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

// The moments at which a controller's held input typed its key, pressed at `pressedAt`: the
// first at once; a move repeats half a second later and then every 1/30 s, each late by less
// than the `step` at which the host looks; anything else types once.
inline void expectHeldRepeats(const std::vector<double>& moments, double pressedAt, bool repeats,
                              double step) {
    ASSERT_FALSE(moments.empty());
    EXPECT_EQ(moments[0], pressedAt) << "the first key comes at once";
    if (!repeats) {
        EXPECT_EQ(moments.size(), 1u) << "no repeat";
        return;
    }
    ASSERT_GE(moments.size(), 3u);
    EXPECT_EQ(moments[1], pressedAt + 0.5) << "the first repeat, half a second later";
    for (std::size_t i = 2; i < moments.size(); ++i) {
        const double gap = moments[i] - moments[i - 1];
        EXPECT_TRUE(gap >= 1.0 / 30 && gap < 1.0 / 30 + step) << "gap " << gap;
    }
}
