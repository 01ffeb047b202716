/*
 * Searches the two places in order, so when both are free a lookup of NoController gives place 0.
 */
#include "platform/input/controller_places.hpp"

int placeOf(const ControllerPlaces& places, int id) {
    for (int place = 0; place < 2; ++place)
        if (places.Ids[place] == id)
            return place;
    return -1;
}

int controllersIn(const ControllerPlaces& places) {
    return int(places.Ids[0] != NoController) + int(places.Ids[1] != NoController);
}
