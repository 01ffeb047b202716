#pragma once
// A line typed on the console, echoed on its screen: above both the console and its drawing.
#include <string>
#include <string_view>

struct Console;

// Prints the prompt and "? ", lets the player edit a line until Enter and gives its first item.
// A line with a second item is answered with "Redo from start" and asked again.
std::string readLineWithPrompt(Console& console, std::string_view prompt);
