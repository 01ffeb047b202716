/*
 * Prints texts at a given position or line after line, and waits for keys by calling pollKey until
 * a wanted one arrives, with no time limit.
 */
#include "screens/page.hpp"

#include "display/keys.hpp"
#include "play/game.hpp"

void printAt(Game& game, int row, int column, std::string_view text, bool lineBreak) {
    setTextPosition(game.TheScreen, row, column);
    printText(game.TheScreen, text, lineBreak);
}

void printLines(Game& game, std::span<const char* const> lines) {
    for (const char* line : lines)
        printText(game.TheScreen, line, true);
}

std::string waitForAnyKey(Game& game) {
    std::string key;
    // An empty string from pollKey means no key yet.
    while (key.empty())
        key = pollKey(game);
    return key;
}

void waitForEnter(Game& game) {
    while (pollKey(game) != keys::Enter) {
    }
}
