#pragma once
// What of the Console decides the game's future, kept whole to go back to: the screen, the keys
// waiting, game time with the next frame's, and the random generator. The flood fill's scratch
// decides nothing, no file is open in play, and play's answers stay as they are.
#include <deque>
#include <random>
#include <string>

#include "platform/screen/screen.hpp"
#include "platform/time/pacing.hpp"

struct Console;

struct ConsoleState {
    Screen TheScreen;
    std::deque<std::string> Keys;
    Pacing Time;
    std::mt19937 Generator;
};

void saveConsole(const Console& console, ConsoleState& into);
// The screen restored counts as changed: what the host showed last may be another's.
void restoreConsole(Console& console, const ConsoleState& from);
