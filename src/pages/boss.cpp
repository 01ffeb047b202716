#include "pages/boss.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "platform/input/keys.hpp"
#include "platform/page_steps.hpp"
#include "rules/game.hpp"

namespace {

// The beginning of a business letter; the cursor blinks one column after its last word.
// clang-format off
constexpr const char* LetterLines[] = {
    "",
    "",
    "     Mr. Harold P. Whitcombe",
    "     1187 Larchmont Avenue",
    "     Fenwick Falls, OH 45390",
    "",
    "     Dear Sir:",
    "     ",
    "     Thank you for your letter of the fourteenth",
};
// clang-format on

// What the window is titled while the letter shows.
constexpr std::string_view LetterCaption = "Letter to Mr. Harold P. Whitcombe";

constexpr int CursorRow = 9;
constexpr int CursorColumn = 50;

void recordCellColors(Game& game) {
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 25; ++j)
            game.Pages.SavedCellColors[i][j] = pixelAt(game, 8 * i + 4, 8 * j + 4);
}

// Polls until Enter, blinking the cursor at every change of the clock's second.
void showLetter(Game& game) {
    printLines(game, LetterLines);
    answerTo(game, answersOf({{std::string(keys::Enter), "Back to work"}}));
    std::string key;
    bool underscore = true; // the cursor text: "_" or one blank
    while (key != keys::Enter) {
        const std::string now = clockTime(game);
        if (now != game.Pages.LastClockText) {
            game.Pages.LastClockText = now;
            printAt(game, CursorRow, CursorColumn, underscore ? "_" : " ", true);
            underscore = !underscore;
        }
        const double clock = secondsSinceMidnight(game);
        promiseStillUntil(game, game.Time.Seconds + (std::floor(clock) + 1 - clock));
        key = pollKey(game);
    }
}

// Every cell a solid block of its recorded centre colour, bevelled unless black.
void rebuildCells(Game& game) {
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 25; ++j) {
            const int c = game.Pages.SavedCellColors[i][j];
            fillBox(game, 8 * i, 8 * j, 8 * i + 7, 8 * j + 7, c);
            if (c != 0)
                drawBevel(game, 8 * i, 8 * j);
        }
}

} // namespace

void runBossScreen(Game& game) {
    recordCellColors(game);
    clearScreen(game.TheScreen);
    setScreenMode(game.TheScreen, ScreenMode::TextPageMode);
    game.TheScreen.Caption = LetterCaption;
    showLetter(game);
    answerTo(game, {});
    game.TheScreen.Caption = {};
    setScreenMode(game.TheScreen, ScreenMode::GraphicsMode);
    clearScreen(game.TheScreen);
    rebuildCells(game);
}
