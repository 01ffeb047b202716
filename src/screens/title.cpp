#include "screens/title.hpp"

#include <cmath>
#include <string_view>

#include "platform/input/keys.hpp"
#include "platform/page_steps.hpp"
#include "platform/time/pacing.hpp"
#include "play/game.hpp"
#include "screens/cycle_hue.hpp"

namespace {

constexpr std::string_view Credits[] = {
    "A game of walls for one or two",
    "Build them up and watch them go",
    "Press Enter to begin",
};
constexpr int FirstCreditRow = 21;

constexpr int StarPasses = 100000;
constexpr int StillPasses = 98000; // the title stands still this long before the stars

// clang-format off
constexpr const char* MenuLines[] = {
    "",
    "",
    "",
    "           1 for instructions",
    "",
    "           2 to set up your own",
    "             input preferences",
    "",
    "           3 to play",
};
// clang-format on

// Slanted lines closing in on the centre column; ends early on Enter.
void sweepColors(Game& game) {
    for (int x = 0; x <= 319; ++x)
        for (int y = 0; y <= 196; y += 4) {
            drawLine(game, x, y, 320 - x, y + 8, 255 - x % 256);
            if (pollKey(game) == keys::Enter)
                return;
        }
}

void printCredits(Game& game) {
    for (int i = 0; i < 3; ++i) {
        const std::string_view line = Credits[i];
        printAt(game, FirstCreditRow + i, static_cast<int>((41 - line.size()) / 2), line, i < 2);
    }
}

// Mirrored pairs of dark vertical and white horizontal lines.
void drawStars(Game& game) {
    const float x = 320 * randomUnit(game);
    const float y = 200 * randomUnit(game);
    drawLine(game, x, 0, x, 199, 0);
    drawLine(game, 319 - x, 0, 319 - x, 199, 0);
    drawLine(game, 0, y, 319, y, 15);
    drawLine(game, 0, 199 - y, 319, 199 - y, 15);
}

void showStars(Game& game) {
    std::string key;
    for (int counter = 0; counter < StarPasses && key != keys::Enter;) {
        if (counter > StillPasses)
            drawStars(game);
        ++counter;
        // Without Enter the title stays as it is until the first stars.
        if (counter <= StillPasses + 1)
            promiseStillUntil(game, game.Time.Seconds +
                                        (StillPasses - counter + 1.5) * pacing::PollKeySeconds);
        key = pollKey(game);
    }
}

void drawMenu(Game& game) {
    setTextColor(game.TheScreen, 7);
    clearScreen(game.TheScreen);
    printLines(game, MenuLines);
    drawBox(game, 64, 16, 263, 79, FrameColor);
    drawBox(game, 69, 20, 258, 75, FrameColor);
}

// A grey bevelled or a coloured square on a random cell away from the frames.
void dropSquare(Game& game) {
    const int cx = static_cast<int>(std::floor(40 * randomUnit(game)));
    const int cy = static_cast<int>(std::floor(25 * randomUnit(game)));
    const int kind = static_cast<int>(std::floor(2 * randomUnit(game)));
    if (cx > 7 && cx < 33 && cy > 1 && cy < 10)
        return;
    const int x0 = 8 * cx, y0 = 8 * cy;
    if (kind == 1) {
        drawBox(game, x0, y0, x0 + 7, y0 + 7, FrameColor);
        drawBevel(game, x0, y0);
    } else {
        drawBox(game, x0, y0, x0 + 7, y0 + 7, game.Pages.CycleHue);
        floodFill(game, x0 + 4, y0 + 4, game.Pages.CycleHue, FrameColor);
    }
}

// The fills pace the animation; the pass that reads the key is finished first.
std::string animateUntilKey(Game& game) {
    std::string key;
    while (key.empty()) {
        key = pollKey(game);
        floodFill(game, 70, 10, game.Pages.CycleHue, FrameColor);
        floodFill(game, 70, 17, 255 - game.Pages.CycleHue, FrameColor);
        stepCycleHue(game);
        dropSquare(game);
    }
    return key;
}

} // namespace

void showTitle(Game& game) {
    setScreenMode(game.TheScreen, ScreenMode::GraphicsMode);
    game.CustomKeyboard = 0;
    setDefaultBindings(game.Bindings);
    const PageAnswers begin = answersOf({{std::string(keys::Enter), "Begin"}});
    answerTo(game, whileDrawing(begin));
    sweepColors(game);
    answerTo(game, begin);
    printAt(game, 12, 15, "TAMBOREL", true);
    printCredits(game);
    showStars(game);
}

std::string runMenuPage(Game& game) {
    drawMenu(game);
    answerTo(game, answersOf({{"3", "Play"}, {"1", "Instructions"}, {"2", "Keys"}}));
    return animateUntilKey(game);
}
