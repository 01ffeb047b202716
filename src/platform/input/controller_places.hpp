#pragma once
#include <array>

// The two places a controller can hold, 0 (red) and 1 (purple), and which controller holds each,
// by the host's own id for it (SDL's instance id, the browser's gamepad index).
inline constexpr int NoController = -1; // the id in a free place

struct ControllerPlaces {
    std::array<int, 2> Ids{NoController, NoController};
};

// The place the controller with this id holds, or -1; with NoController, the first free place.
int placeOf(const ControllerPlaces& places, int id);
// How many controllers hold a place.
int controllersIn(const ControllerPlaces& places);
