/*
 * Prints text on the console and waits for keys. Both waits promise stillness without an end
 * before each poll, and poll again when no key came.
 */
#include "platform/page_steps.hpp"

#include <limits>

#include "platform/console.hpp"
#include "platform/input/keys.hpp"
#include "platform/screen/drawing.hpp"

void printAt(Console& console, int row, int column, std::string_view text, bool lineBreak) {
    setTextPosition(console.TheScreen, row, column);
    printText(console, text, lineBreak);
}

void printLines(Console& console, std::span<const char* const> lines) {
    for (const char* line : lines)
        printText(console, line, true);
}

namespace {
constexpr double Forever = std::numeric_limits<double>::infinity();
} // namespace

std::string waitForAnyKey(Console& console) {
    std::string key;
    while (key.empty()) {
        promiseStillUntil(console, Forever);
        key = pollKey(console);
    }
    return key;
}

void waitForEnter(Console& console) {
    // An empty poll differs from Enter just as a wrong key does, so both lead to another round.
    do
        promiseStillUntil(console, Forever);
    while (pollKey(console) != keys::Enter);
}
