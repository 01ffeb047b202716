#pragma once
#include <string>
#include <vector>

#include "platform/input/controller_keys.hpp"

// What a host shows beside the picture while controllers are plugged in: the page's answers,
// the one pointed at marked, or how a line is written. Nothing in play.
struct ControllerHints {
    bool Shown = false;             // a controller is plugged in: the hints have their place
    std::vector<std::string> Items; // UTF-8, left to right
    int Chosen = -1;                // the item pointed at, -1 for none
    bool operator==(const ControllerHints&) const = default;
};

ControllerHints hintsFor(const ControllerKeys& pads);
// The text in the game's font's characters (printable ASCII): a minus sign as "-", any other
// character beyond ASCII as "?".
std::string asciiOf(const std::string& utf8);
