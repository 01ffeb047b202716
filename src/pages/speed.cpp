/*
 * Lets the player set Delay with n and m while two blocks move at the resulting pace. Delay counts
 * polls between block steps, so a larger value is slower. Each pass polls one key, adjusts Delay,
 * redraws the gauge if it changed and counts Tick towards the next step. Enter ends the loop,
 * after which the playfield is set up.
 */
#include "pages/speed.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input/keys.hpp"
#include "platform/page_steps.hpp"
#include "platform/screen/rounding.hpp"
#include "platform/time/pacing.hpp"
#include "rules/game.hpp"
#include "rules/playfield.hpp"

namespace {

constexpr const char* SpeedLabel = "slower                          faster";
constexpr const char* GaugeBar = "|____________________________________|";
constexpr int LabelRow = 10; // between the gauge bar and the help, as wide as the bar
constexpr int NumberRow = 8;
constexpr int GaugeRow = 9;

constexpr float RedBlockTop = 100;
constexpr float PurpleBlockTop = 124;
constexpr int RedColor = 4;
constexpr int PurpleColor = 5;

// One gauge position's worth of Delay. DelayMax has to be at least 36, or the step is 0 and
// showGauge divides by it.
float speedStep(const Game& game) {
    return std::floor(game.DelayMax / 36);
}

void showGauge(Game& game) {
    const float step = speedStep(game);
    printAt(game, GaugeRow, 1, GaugeBar, true);
    // With DelayMax 360 the step is 10: Delay 360 puts the mark in column 2, Delay 10 in column
    // 37, the two ends inside the bar.
    printAt(game, GaugeRow, static_cast<int>(roundToEven(36 - game.Delay / step + 2)), "+", true);
    const float speed = 100 - game.Delay + game.DelayMax;
    const auto width = static_cast<float>(formatNumber(speed).size());
    setTextPosition(game.TheScreen, NumberRow, static_cast<int>(roundToEven(width / 2 + 14)));
    printNumber(game, speed, false);
    // The blanks cover digits left over from a longer number.
    printText(game, "  ", true);
}

// The two demonstration blocks, three cells high: red at demoX, purple mirrored from the right.
void fillBlocks(Game& game, int redColor, int purpleColor) {
    const float x = game.Pages.demoX;
    fillBox(game, x, RedBlockTop, x + 7, RedBlockTop + 23, redColor);
    fillBox(game, 320 - x, PurpleBlockTop, 327 - x, PurpleBlockTop + 23, purpleColor);
}

void stepDemoBlocks(Game& game) {
    game.Tick = 0;
    // The blocks are painted out in colour 0 before demoX moves, as their old place is not kept.
    fillBlocks(game, 0, 0);
    game.Pages.demoX += 8;
    if (game.Pages.demoX >= 320)
        game.Pages.demoX = 0;
    fillBlocks(game, RedColor, PurpleColor);
    for (const float t : {0.0f, 8.0f, 16.0f}) {
        drawBevel(game, game.Pages.demoX, RedBlockTop + t);
        drawBevel(game, 320 - game.Pages.demoX, PurpleBlockTop + t);
    }
}

} // namespace

void runSpeedScreen(Game& game) {
    const float step = speedStep(game);
    // Differs from any positive Delay, so the first pass draws the gauge.
    float shownDelay = 0;
    clearScreen(game.TheScreen);
    printAt(game, LabelRow, 1, SpeedLabel, true);
    printAt(game, 11, 1, "n reduces speed      m increases speed", true);
    printText(game, "     Press Enter to play the game", true);
    game.Delay = game.DelayMax;
    answerTo(game,
             answersOf({{std::string(keys::Enter), "Play"}, {"m", "Faster"}, {"n", "Slower"}}));
    std::string key;
    // Enter takes effect in the pass after the one that read it.
    while (key != keys::Enter) {
        // Without a key nothing is drawn before the blocks' next step.
        if (game.Delay == shownDelay) {
            // Counts the polls up to the next block step: with Delay 10 and Tick 4 the seventh
            // makes Tick 11, and the promise ends half a poll before it. The minimum of 1 covers a
            // Delay just lowered below Tick, when the step is due in this pass.
            const double polls = std::max(1.0, std::floor(double(game.Delay)) + 1 - game.Tick);
            promiseStillUntil(game, game.Time.Seconds + (polls - 0.5) * pacing::PollKeySeconds);
        }
        key = pollKey(game);
        if (key == "n") {
            game.Delay += step;
            if (game.Delay > game.DelayMax)
                game.Delay = game.DelayMax;
        }
        if (key == "m") {
            game.Delay -= step;
            // The fastest setting is one step, not 0, which keeps the mark inside the bar.
            if (game.Delay < step)
                game.Delay = step;
        }
        if (game.Delay != shownDelay) {
            showGauge(game);
            shownDelay = game.Delay;
        }
        game.Tick += 1;
        if (game.Tick > game.Delay)
            stepDemoBlocks(game);
    }
    setUpPlayfield(game);
}
