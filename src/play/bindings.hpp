#pragma once
#include <string>

// The fourteen keys of play and of the pages, in the order of their file, their prompts and
// their summary.
struct KeyBindings {
    std::string bossKey = "b";
    std::string quitKey = "q";
    std::string redUpKey = "t";
    std::string redDownKey = "v";
    std::string redWalkKey = "d";
    std::string redWalkAltKey = "f";
    std::string redDropKey = "c";
    std::string redRotateKey = "r";
    std::string purpleUpKey = "i";
    std::string purpleDownKey = "m";
    std::string purpleWalkKey = "j";
    std::string purpleWalkAltKey = "k";
    std::string purpleDropKey = "n";
    std::string purpleRotateKey = "u";
};
