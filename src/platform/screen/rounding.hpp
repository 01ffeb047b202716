#pragma once
#include <cmath>

// Coordinates, colours and table indices are rounded to the nearest whole number, a tie going
// to the even neighbour (the default rounding mode of the floating-point unit).
inline long roundToEven(double value) {
    return std::lrint(value);
}
