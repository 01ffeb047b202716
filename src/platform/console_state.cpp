/*
 * Copies the same four members out of a Console and back into it, so a member added to one
 * function must be added to both.
 */
#include "platform/console_state.hpp"

#include "platform/console.hpp"

void saveConsole(const Console& console, ConsoleState& into) {
    into.TheScreen = console.TheScreen;
    into.Keys = console.Keys;
    into.Time = console.Time;
    into.Generator = console.Generator;
}

void restoreConsole(Console& console, const ConsoleState& from) {
    console.TheScreen = from.TheScreen;
    console.TheScreen.Changed = true;
    console.Keys = from.Keys;
    console.Time = from.Time;
    console.Generator = from.Generator;
}
