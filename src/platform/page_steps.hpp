#pragma once
#include <span>
#include <string>
#include <string_view>

struct Console;

// Small steps that every page of text takes.

// Prints the text from the given text position.
void printAt(Console& console, int row, int column, std::string_view text, bool lineBreak);
// Prints each text from the text position, each followed by a line break.
void printLines(Console& console, std::span<const char* const> lines);
// Polls until any key arrives and gives it.
std::string waitForAnyKey(Console& console);
// Polls until Enter arrives; every other key is taken and dropped.
void waitForEnter(Console& console);
