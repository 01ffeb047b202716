#pragma once
#include <span>
#include <string>
#include <string_view>

struct Game;

// Prints the text from the given text position.
void printAt(Game& game, int row, int column, std::string_view text, bool lineBreak);
// Prints each text from the text position, each followed by a line break.
void printLines(Game& game, std::span<const char* const> lines);
// Polls until any key arrives and gives it.
std::string waitForAnyKey(Game& game);
// Polls until Enter arrives; every other key is taken and dropped.
void waitForEnter(Game& game);
