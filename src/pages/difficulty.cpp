#include "pages/difficulty.hpp"

#include <algorithm>
#include <string>

#include "platform/input/keys.hpp"
#include "platform/page_steps.hpp"
#include "rules/game.hpp"
#include "rules/pieces.hpp"
#include "rules/shapes.hpp"

namespace {

// Where each shape of the level is shown: the position of its grid cell (0, 0).
struct ShapePlace {
    float X;
    float Y;
};

// clang-format off
constexpr ShapePlace ShapePlaces[] = {
    {8, 16}, {42, 16}, {76, 16}, {110, 16}, {144, 16}, {178, 16}, {212, 16}, {246, 16}, {280, 16},
    {120, 64}, {180, 64},
};

// The rules the level brings; each pair of texts has one length, so either covers the other.
struct LevelNote {
    int Row;
    int Column;
    float FromLevel;       // the level from which the second text is shown
    const char* Below;     // shown below that level
    const char* From;      // shown from that level on
    bool LineBreak;
};

constexpr LevelNote LevelNotes[] = {
    {24, 4, 9, "                                  ", "Pieces 9 and 10 are random designs", false},
    {23, 4, 6, "Preview pieces", "Preview off   ", true},
    {23, 26, 3, "Obstacles off", "Obstacles on ", true},
};
// clang-format on

void drawShapes(Game& game) {
    fillBox(game, 0, 16, 320, 95, 0);
    Piece& piece = game.Pieces[Red];
    for (int k = 0; static_cast<float>(k) <= game.Level; ++k) {
        piece.x = ShapePlaces[k].X;
        piece.y = ShapePlaces[k].Y;
        buildShape(game, Red, k);
        drawPiece(game, Red);
    }
}

void drawDifficultyScreen(Game& game) {
    printAt(game, 1, 1, "     Pieces that will confront you:", true);
    printAt(game, 16, 17, "  " + formatNumber(game.Level) + "  ", true);
    printAt(game, 17, 6, "Press m for greater difficulty", true);
    printAt(game, 18, 7, "Press n for less difficulty", true);
    printAt(game, 19, 9, "Press Enter to continue", true);
    drawShapes(game);
    for (const LevelNote& note : LevelNotes)
        printAt(game, note.Row, note.Column, game.Level >= note.FromLevel ? note.From : note.Below,
                note.LineBreak);
}

} // namespace

void runDifficultyScreen(Game& game) {
    game.Score = 0;
    game.Level = 0;
    clearScreen(game.TheScreen);
    for (;;) {
        drawDifficultyScreen(game);
        answerTo(
            game,
            answersOf({{std::string(keys::Enter), "Go"}, {"m", "Level +"}, {"n", "Level \u2212"}}));
        const std::string key = waitForAnyKey(game);
        if (key == "m")
            game.Level = std::min(game.Level + 1, MaxLevel);
        else if (key == "n")
            game.Level = std::max(game.Level - 1, 0.0f);
        else if (key == keys::Enter)
            break;
    }
    for (const Player player : {Red, Purple})
        enterAgain(game.Pieces[player], player);
}
