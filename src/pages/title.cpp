#include "pages/title.hpp"

#include <cmath>
#include <string_view>

#include "pages/cycle_hue.hpp"
#include "platform/input/keys.hpp"
#include "platform/page_steps.hpp"
#include "platform/time/pacing.hpp"
#include "rules/game.hpp"

namespace {

constexpr std::string_view Credits[] = {
    "A game of walls for one or two",
    "Build them up and watch them go",
    "Press Enter to begin",
};
constexpr int FirstCreditRow = 21;

constexpr int StarPasses = 100000;
constexpr int StillPasses = 98000; // the title stands still this long before the stars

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
