#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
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
    // Told how many pixels each operation wrote and read, so that drawing costs game time.
    std::function<void(long written, long read)> OnWork;
    // Scratch of floodFill: pixels whose mark equals the stamp of the running fill were seen.
    std::vector<std::uint32_t> FillMarks;
    std::uint32_t FillStamp = 0;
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
void printText(Screen& screen, std::string_view text, bool lineBreak);
// A number as printed: formatNumber and one blank behind it.
void printNumber(Screen& screen, double value, bool lineBreak);
std::string formatNumber(double value);

void drawLine(Screen& screen, double x1, double y1, double x2, double y2, int color);
void drawLineTo(Screen& screen, double x2, double y2, int color); // from the last point drawn
void drawBox(Screen& screen, double x1, double y1, double x2, double y2, int color);
void fillBox(Screen& screen, double x1, double y1, double x2, double y2, int color);
void floodFill(Screen& screen, double x, double y, int color, int border);
int pixelAt(Screen& screen, double x, double y); // -1 outside the screen
Block saveBlock(Screen& screen, double x1, double y1, double x2, double y2);
void restoreBlock(Screen& screen, double x, double y, const Block& block);

// The shading of an 8x8 block with its top-left pixel at (x, y): dark left and top, white
// right and bottom, inside its outer ring; the 4x4 centre keeps its colour.
void drawBevel(Screen& screen, double x, double y);
