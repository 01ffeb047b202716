/*
 * Gives the screen's operations a cost in game time. Each wrapper finishes the operation on
 * console.TheScreen first, then hands the number of pixels written or read to charge, which
 * converts it to seconds and spends them on the console.
 */
#include "platform/screen/drawing.hpp"

#include "platform/console.hpp"
#include "platform/time/pacing.hpp"

namespace {

void charge(Console& console, long written, long read) {
    spendGameTime(console, drawingSeconds(written, read));
}

} // namespace

void printText(Console& console, std::string_view text, bool lineBreak) {
    // The inner call is the overload for the screen; as an argument it is finished before charge
    // spends any time.
    charge(console, printText(console.TheScreen, text, lineBreak), 0);
}

void printNumber(Console& console, double value, bool lineBreak) {
    charge(console, printNumber(console.TheScreen, value, lineBreak), 0);
}

void drawLine(Console& console, double x1, double y1, double x2, double y2, int color) {
    charge(console, drawLine(console.TheScreen, x1, y1, x2, y2, color), 0);
}

void drawLineTo(Console& console, double x2, double y2, int color) {
    charge(console, drawLineTo(console.TheScreen, x2, y2, color), 0);
}

void drawBox(Console& console, double x1, double y1, double x2, double y2, int color) {
    charge(console, drawBox(console.TheScreen, x1, y1, x2, y2, color), 0);
}

void fillBox(Console& console, double x1, double y1, double x2, double y2, int color) {
    charge(console, fillBox(console.TheScreen, x1, y1, x2, y2, color), 0);
}

void floodFill(Console& console, double x, double y, int color, int border) {
    charge(console, floodFill(console.TheScreen, console.Fill, x, y, color, border), 0);
}

int pixelAt(Console& console, double x, double y) {
    // Read before the time is spent, so the value is the one the screen held when the call was
    // made.
    const int pixel = pixelAt(console.TheScreen, x, y);
    charge(console, 0, 1);
    return pixel;
}

Block saveBlock(Console& console, double x1, double y1, double x2, double y2) {
    Block block = saveBlock(console.TheScreen, x1, y1, x2, y2);
    // The cost of saving is one read for each entry in the block's Pixels; nothing counts as
    // written.
    charge(console, 0, long(block.Pixels.size()));
    return block;
}

void restoreBlock(Console& console, double x, double y, const Block& block) {
    charge(console, restoreBlock(console.TheScreen, x, y, block), 0);
}

void drawBevel(Console& console, double x, double y) {
    // Colour 0 runs along the left and top, colour 15 along the right and bottom. The later lines
    // start at y + 2 and end at x + 2, so the top right and bottom left corners keep colour 0.
    drawLine(console, x + 1, y + 6, x + 1, y + 1, 0);
    drawLine(console, x + 1, y + 1, x + 6, y + 1, 0);
    drawLine(console, x + 6, y + 2, x + 6, y + 6, 15);
    drawLine(console, x + 6, y + 6, x + 2, y + 6, 15);
}
