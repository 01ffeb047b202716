#pragma once
#include <string_view>

#include "platform/screen/screen.hpp"

struct Console;

// The game's drawing: the screen's operations on the console's screen, each charging the pixels
// it wrote and read to game time as it ends, so that a frame can come between two of them.
void printText(Console& console, std::string_view text, bool lineBreak);
void printNumber(Console& console, double value, bool lineBreak);
void drawLine(Console& console, double x1, double y1, double x2, double y2, int color);
void drawLineTo(Console& console, double x2, double y2, int color);
void drawBox(Console& console, double x1, double y1, double x2, double y2, int color);
void fillBox(Console& console, double x1, double y1, double x2, double y2, int color);
void floodFill(Console& console, double x, double y, int color, int border);
int pixelAt(Console& console, double x, double y);
Block saveBlock(Console& console, double x1, double y1, double x2, double y2);
void restoreBlock(Console& console, double x, double y, const Block& block);
// Four lines, each charged as it is drawn.
void drawBevel(Console& console, double x, double y);
