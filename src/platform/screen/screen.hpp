#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The one screen of the game, pure software. Pixels are palette indices and are read back:
// the screen is the board.
enum class ScreenMode {
    GraphicsMode, // 320x200, 256 colours, text in 8x8 cells: 40 columns, 25 rows
    TextPageMode, // 640x480, 16 colours, text in 8x16 cells: 80 columns, 30 rows
};

struct Screen {
    ScreenMode Mode = ScreenMode::GraphicsMode; // the current mode
    int Width = 320;                            // pixels across in this mode
    int Height = 200;                           // pixels down in this mode
    std::vector<std::uint8_t> Pixels =
        std::vector<std::uint8_t>(std::size_t{320} * 200); // row by row
    int TextRow = 1;                                       // text position, row from 1
    int TextColumn = 1; // text position, column from 1 (may be one past the last)
    int TextColor = 15; // colour of later text
    int LastX = 0;      // last point drawn, the start of a line without one
    int LastY = 0;
    bool Changed = true; // something was drawn since the screen was last shown
    // The game's promise: polling, it draws nothing before this game time unless a key comes;
    // the host need not wake before then. Any drawing takes it back.
    double StillUntil = 0;
    std::string_view Caption; // the window's title while this screen shows; empty: the game's
};

// Scratch of floodFill, kept between fills: pixels whose mark equals the stamp of the running
// fill were seen.
struct FillScratch {
    std::vector<std::uint8_t> Marks; // one per pixel
    std::uint8_t Stamp = 0;          // the running fill's
};

// A rectangle of pixels copied off the screen.
struct Block {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

int textRows(const Screen& screen);
int textColumns(const Screen& screen);
int cellHeight(const Screen& screen);

void setScreenMode(Screen& screen, ScreenMode mode);
void clearScreen(Screen& screen);
void setTextColor(Screen& screen, int color);
void setTextPosition(Screen& screen, int row, int column);
// The drawing operations below give the number of pixels they wrote; the screen's reads are
// told by what they give back. The game draws through the same names on its Console
// (platform/screen/drawing.hpp), which charge that work to game time.
long printText(Screen& screen, std::string_view text, bool lineBreak);
// A number as printed: formatNumber and one blank behind it.
long printNumber(Screen& screen, double value, bool lineBreak);
std::string formatNumber(double value);

long drawLine(Screen& screen, double x1, double y1, double x2, double y2, int color);
long drawLineTo(Screen& screen, double x2, double y2, int color); // from the last point drawn
long drawBox(Screen& screen, double x1, double y1, double x2, double y2, int color);
long fillBox(Screen& screen, double x1, double y1, double x2, double y2, int color);
long floodFill(Screen& screen, FillScratch& scratch, double x, double y, int color, int border);
// The same with a scratch of its own, for a fill now and then.
long floodFill(Screen& screen, double x, double y, int color, int border);
int pixelAt(const Screen& screen, double x, double y); // -1 outside the screen; reads one pixel
// Reads every pixel of the block.
Block saveBlock(const Screen& screen, double x1, double y1, double x2, double y2);
long restoreBlock(Screen& screen, double x, double y, const Block& block);

// The shading of an 8x8 block with its top-left pixel at (x, y): dark left and top, white
// right and bottom, inside its outer ring; the 4x4 centre keeps its colour. Four lines.
long drawBevel(Screen& screen, double x, double y);
