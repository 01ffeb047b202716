#include "flow/play_loop.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "flow/game_over.hpp"
#include "flow/play_rewind.hpp"
#include "pages/boss.hpp"
#include "platform/screen/screen.hpp"
#include "rules/game.hpp"
#include "rules/pieces.hpp"

namespace {

constexpr std::string_view AutoKeyRed = "K";
constexpr std::string_view AutoKeyPurple = "J";
constexpr float MinDelay = 200;
constexpr int StatusRow = 22;

// Play is left for a page only once the host knows it is: it may take play back instead.
void leavePlay(Game& game) {
    game.TheHost.playLeaves();
}

void endGame(Game& game) {
    leavePlay(game);
    runGameOver(game);
}

// A next piece blocked at its entry ends the game.
void endIfBlocked(Game& game, bool blocked) {
    if (blocked)
        endGame(game);
}

using Binding = std::string KeyBindings::*;
using Action = void (*)(Game&, const std::string& key);

// One entry of the dispatch: the bindings it answers to (nullptr where unused) and the
// one-character key values it answers to whatever the bindings are.
struct DispatchEntry {
    std::array<Binding, 2> bindings;
    std::string_view fixedKeys;
    Action action;
};

// clang-format off
constexpr DispatchEntry Dispatch[] = {
    {{&KeyBindings::redDownKey, nullptr}, "",
     [](Game& g, const std::string&) { movePiece(g, Red, +8); }},
    {{&KeyBindings::purpleDownKey, nullptr}, "",
     [](Game& g, const std::string&) { movePiece(g, Purple, +8); }},
    {{&KeyBindings::purpleWalkKey, &KeyBindings::purpleWalkAltKey}, AutoKeyPurple,
     [](Game& g, const std::string&) { endIfBlocked(g, walkPiece(g, Purple)); }},
    {{&KeyBindings::redUpKey, nullptr}, "",
     [](Game& g, const std::string&) { movePiece(g, Red, -8); }},
    {{&KeyBindings::purpleUpKey, nullptr}, "",
     [](Game& g, const std::string&) { movePiece(g, Purple, -8); }},
    {{&KeyBindings::redWalkKey, &KeyBindings::redWalkAltKey}, AutoKeyRed,
     [](Game& g, const std::string&) { endIfBlocked(g, walkPiece(g, Red)); }},
    {{&KeyBindings::redDropKey, nullptr}, "",
     [](Game& g, const std::string&) { endIfBlocked(g, slidePiece(g, Red)); }},
    {{&KeyBindings::purpleDropKey, nullptr}, "",
     [](Game& g, const std::string&) { endIfBlocked(g, slidePiece(g, Purple)); }},
    {{&KeyBindings::purpleRotateKey, nullptr}, "",
     [](Game& g, const std::string&) { rotatePiece(g, Purple); }},
    {{&KeyBindings::redRotateKey, nullptr}, "",
     [](Game& g, const std::string&) { rotatePiece(g, Red); }},
    {{&KeyBindings::quitKey, nullptr}, "",
     [](Game& g, const std::string&) { endGame(g); }},
    {{nullptr, nullptr}, "123456789",
     [](Game& g, const std::string& key) { applySpeedDigit(g, key[0] - '0'); }},
    {{&KeyBindings::bossKey, nullptr}, "",
     [](Game& g, const std::string&) { leavePlay(g); runBossScreen(g); }},
};
// clang-format on

bool matches(const Game& game, const DispatchEntry& entry, const std::string& key) {
    for (const Binding binding : entry.bindings)
        if (binding != nullptr && game.Bindings.*binding == key)
            return true;
    // The size test keeps out an empty key, and a longer one that merely begins with a fixed
    // character.
    return key.size() == 1 && entry.fixedKeys.find(key[0]) != std::string_view::npos;
}

// Every (Level + 1) x 50 automatic red steps the level rises, up to 10.
void countLevelCycle(Game& game) {
    game.LevelCycles = game.LevelCycles + 1;
    // At level 3 the 200th step raises the level to 4 and the count starts again.
    if (game.LevelCycles >= (game.Level + 1) / 2 * 100) {
        game.LevelCycles = 0;
        game.Level = game.Level + 1;
        if (game.Level > MaxLevel)
            game.Level = MaxLevel;
    }
}

void decayDelay(Game& game) {
    // The cut is a share of Delay and uses the level just counted: at level 5, a Delay of 4000
    // loses 4000 / 800 = 5.
    game.Delay = game.Delay - game.Delay / (game.Level * 10 + 750);
    if (game.Delay < MinDelay)
        game.Delay = MinDelay;
}

// The polls, this iteration's among them, before the next automatic step draws, less half a
// poll for the rounding of game time.
double pollsBeforeStep(const Game& game) {
    // The red step falls on the first Tick above Delay: from Tick 10 with Delay 1000.5 that is 10
    // + 990 + 1 = 1001. The purple step at 500 is still ahead and comes sooner, so the result is
    // 490 - 0.5 = 489.5.
    float step = game.Tick + std::floor(game.Delay - game.Tick) + 1; // the red one
    const float half = std::floor(game.Delay / 2);
    if (half > game.Tick)
        step = std::min(step, half);
    return double(step - game.Tick) - 0.5;
}

// The key value of this iteration: an automatic step when one is due, else the keyboard.
std::string chooseKey(Game& game) {
    if (game.Tick > game.Delay) {
        // Drawn before the level and Delay change, so it shows the values of the round just ended.
        showStatusLine(game);
        game.Tick = 0;
        countLevelCycle(game);
        decayDelay(game);
        return std::string(AutoKeyRed);
    }
    // Tested for equality: when a digit key moves the half point behind Tick, this round has no
    // purple step.
    if (game.Tick == std::floor(game.Delay / 2))
        return std::string(AutoKeyPurple);
    promiseStillUntil(game, game.Time.Seconds + pollsBeforeStep(game) * pacing::PollKeySeconds);
    return pollKey(game);
}

} // namespace

// Each iteration from a rest point of the loop, where the host may save the game; a host that
// takes play back has the loop restore what it saved at an earlier one.
void runMainLoop(Game& game) {
    answerTo(game, {}); // played: the controllers steer
    GameRewind rewind(game);
    do {
        try {
            game.TheHost.playRests(rewind);
            playIteration(game);
        } catch (const RewindRequested& back) {
            rewind.restore(*back.To);
        }
    } while (game.GameState == Playing);
}

void playIteration(Game& game) {
    game.Tick = game.Tick + 1;
    dispatchKey(game, chooseKey(game));
}

void showStatusLine(Game& game) {
    Screen& screen = game.TheScreen;
    setTextPosition(screen, StatusRow, 1);
    printText(game, "sp=", false);
    // Turned round so that faster play shows a larger number: with DelayMax 7200, a Delay of 7200
    // shows 100 and one of 200 shows 7100.
    printNumber(game, game.DelayMax + 100 - std::floor(game.Delay), false);

    const auto scoreWidth = static_cast<float>(("sc=" + formatNumber(game.Score)).size());
    setTextPosition(screen, StatusRow, static_cast<int>(std::floor((40 - scoreWidth) / 2)));
    printText(game, "sc=", false);
    printNumber(game, game.Score, false);
    printText(game, "   ", true);

    // One column further left at the top level, so that its second digit still fits in the same
    // last column.
    setTextPosition(screen, StatusRow, game.Level == MaxLevel ? 33 : 34);
    printText(game, "dif=", false);
    printNumber(game, game.Level, false);

    fillBox(game, 0, 176, 320, 177, FrameColor);
}

void dispatchKey(Game& game, const std::string& key) {
    // Table order decides when a key fits several entries: a digit bound to a piece moves the
    // piece and leaves the speed alone.
    for (const DispatchEntry& entry : Dispatch)
        if (matches(game, entry, key)) {
            entry.action(game, key);
            return;
        }
}

void applySpeedDigit(Game& game, int digit) {
    const float delay = static_cast<float>(digit) * 400;
    // Digits only ever shorten the delay: 5 asks for 2000, which does nothing once Delay is
    // already below that.
    if (delay < game.Delay)
        game.Delay = delay;
}
