#pragma once
#include <initializer_list>
#include <utility>

using Place = std::pair<int, int>; // (i, j) in a grid, or (column, row) on the screen

inline const std::initializer_list<Place> Corner = {{0, 0}, {0, 1}, {1, 1}}; // shape 0: X. / XX
