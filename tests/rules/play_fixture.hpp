#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen/screen.hpp"
#include "rules/game.hpp"
#include "support/places.hpp"
#include "support/test_support.hpp"

// A game on the headless host with the speed set up as a game would have it. No key ever
// needed: a missing one ends the test instead of hanging it.
struct PlayGame {
    TestGame t;
    Game& g = t.game;
    Screen& s = t.screen();
    PlayGame() {
        t.host.StopAt = 600;
        g.DelayMax = 7200;
        g.Delay = 7200;
        g.GameState = Playing;
    }
};

struct PlayTest : ::testing::Test, PlayGame {};

inline void fillCell(Screen& screen, int column, int row, int color = 2) {
    fillBox(screen, 8 * column, 8 * row, 8 * column + 7, 8 * row + 7, color);
}

// The grey border rows 4 and 20, plain (the bevel does not change a cell centre).
inline void drawBorderRows(Screen& screen) {
    fillBox(screen, 0, 32, 320, 39, 7);
    fillBox(screen, 0, 160, 320, 167, 7);
}

inline void setShape(Game& game, Player player, int size, std::initializer_list<Place> filled) {
    Piece& piece = game.Pieces[player];
    piece.cells = {};
    piece.size = size;
    for (const auto& [i, j] : filled)
        piece.cells[i][j] = 2;
}

inline void placePiece(Game& game, Player player, float x, float y) {
    game.Pieces[player].x = x;
    game.Pieces[player].y = y;
}

inline std::set<Place> filledPlaces(const Piece& piece) {
    std::set<Place> places;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            if (piece.cells[i][j] == 2)
                places.insert({i, j});
    return places;
}

// What a cell holds, told by its centre and its top-left pixel: '.' free, 'R' a red piece cell,
// 'P' a purple one, 'O' an obstacle, 'G' grey border, '#' anything else drawn.
inline char cellKind(const Screen& screen, int column, int row) {
    if (cellCentre(screen, column, row) == 0)
        return '.';
    switch (pixel(screen, 8 * column, 8 * row)) {
    case 4:
        return 'R';
    case 5:
        return 'P';
    case 11:
        return 'O';
    case 7:
        return 'G';
    default:
        return '#';
    }
}

// One text per row, from firstRow to lastRow, of the cells of columns firstColumn to lastColumn.
inline std::vector<std::string> picture(const Screen& screen, int firstColumn, int lastColumn,
                                        int firstRow, int lastRow) {
    std::vector<std::string> rows;
    for (int row = firstRow; row <= lastRow; ++row) {
        std::string text;
        for (int column = firstColumn; column <= lastColumn; ++column)
            text += cellKind(screen, column, row);
        rows.push_back(text);
    }
    return rows;
}

// The occupied cells of the field (rows 5 to 19) with their kinds.
inline std::set<std::pair<Place, char>> fieldCells(const Screen& screen) {
    std::set<std::pair<Place, char>> cells;
    for (int row = 5; row <= 19; ++row)
        for (int column = 0; column < 40; ++column)
            if (const char kind = cellKind(screen, column, row); kind != '.')
                cells.insert({{column, row}, kind});
    return cells;
}
