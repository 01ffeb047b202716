#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "hosts/headless/headless_host.hpp"
#include "rules/game.hpp"
#include "support/screen_reading.hpp"

// A fresh game on the headless host, its files in a directory of its own that goes away after.
struct TestGame {
    TestGame();
    ~TestGame();
    HeadlessHost host;
    Game game{host};
    std::filesystem::path dir;
    Screen& screen() { return game.TheScreen; }
    // Queues keys as if typed before the operation under test.
    void press(std::initializer_list<std::string> keys);
    void pressText(std::string_view text); // every character a key of its own
    // Calls `look` after every piece of work the game does, every drawing and every poll, by
    // making a frame due at once after each one: for what passes between two frames.
    void lookAfterEveryStep(std::function<void(std::deque<std::string>& keys)> look);
};

// The characters shown on a text row (from 1), read back by matching the font's glyphs; a cell
// that matches no glyph reads as '?'. Trailing blanks are kept.
std::string textOnRow(const Screen& screen, int row);
// True when the text row (from 1) shows the text somewhere; false for a row beyond the screen.
bool rowHas(const Screen& screen, int row, const std::string& text);
// True when some text row of the screen shows the text.
bool anyRowHas(const Screen& screen, const std::string& text);
// The colour of the centre pixel of cell (column, row), both from 0, on the 320x200 screen.
int cellCentre(const Screen& screen, int column, int row);

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, std::string_view bytes);
