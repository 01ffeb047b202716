#pragma once
// The game-wide state: the console underneath, the two pieces and every number of play.
#include <array>
#include <string>

#include "platform/console.hpp"
#include "platform/screen/drawing.hpp"
#include "rules/bindings.hpp"

// 0 for red (enters at the left, walks right), 1 for purple (enters at the right, walks left).
using Player = int;
inline constexpr Player Red = 0;
inline constexpr Player Purple = 1;

// A piece's 5x5 grid, indexed [i][j]: column i to the right, row j downward; 2 filled, 0 empty.
using CellGrid = std::array<std::array<int, 5>, 5>;

struct Piece {
    float x = 0;       // left edge of grid column 0, in pixels
    float y = 0;       // top edge of grid row 0, in pixels
    int size = 0;      // highest grid index in use
    CellGrid cells{};  // the shape as placed in the grid
    int fits = 0;      // result of the last testFit: 1 fits, 0 blocked
    int shape = 0;     // the shape in play (kept below level 6)
    int nextShape = 0; // the shape that enters next (kept below level 6)
};

inline constexpr float MaxLevel = 10; // the highest difficulty level
inline constexpr int FrameColor = 7;  // the grey of frames, borders and the status bar

// The values of GameState.
inline constexpr int NewGameWanted = 0;
inline constexpr int QuitWanted = 1;
inline constexpr int Playing = 2;

// What the pages around play remember between their visits, and what one page leaves for the
// next. The rules never read it; a new page keeps its state here.
struct PageMemories {
    int CycleHue = 0;          // colour counter shared by the animated pages
    float demoX = 0;           // x of the speed screen's red block, kept between visits
    std::string LastClockText; // clock text at the boss cursor's last change
    std::array<std::array<int, 25>, 40> SavedCellColors{}; // cell centres under the boss screen
    int ScoreRowsShown = 0; // entries shown on the top-scores page, read by game over
};

// Every piece of game-wide state beside the console, apart so that it is copied whole (a
// network game keeps copies of play to go back to). Numbers are single precision and start at
// 0, as in the game's rules.
struct GameFields {
    float DelayMax = 0;            // the slowest delay, 7200 once started
    float Delay = 0;               // loop iterations per automatic cycle; smaller is faster
    float Tick = 0;                // iterations since the last automatic red step
    float LevelCycles = 0;         // automatic red steps since the level last rose
    float Score = 0;               // points of the current game
    float Level = 0;               // difficulty level, 0 to 10
    int GameState = 0;             // 0 new game wanted, 1 quit, 2 playing
    std::array<Piece, 2> Pieces{}; // the piece of each player
    KeyBindings Bindings;          // the fourteen keys
    int CustomKeyboard = 0;        // 1 once keys were loaded or changed
    int wallRemoved = 0;           // 1 while the running wall scan has removed a column
    int obstacleTries = 0;         // occupied tries of the running placeObstacle
    PageMemories Pages;            // what the pages keep between visits
};

// The whole game: the console underneath and the fields of play.
struct Game : Console, GameFields {
    using Console::Console;
};
