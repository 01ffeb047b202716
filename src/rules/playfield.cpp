/*
 * Builds the field straight onto the screen, where the fit tests and the wall scan later read it.
 * The level decides both the obstacles and the choice of shapes, so it has to be set before
 * setUpPlayfield runs. Obstacles seek free cells by random tries, counted in the game's own state.
 */
#include "rules/playfield.hpp"

#include <cmath>

#include "platform/screen/screen.hpp"
#include "rules/game.hpp"
#include "rules/piece_drawing.hpp"
#include "rules/shapes.hpp"

namespace {

constexpr int StartingObstacles = 11;
constexpr int MostOccupiedTries = 100; // a call gives up after tries 0 to 100 all hit
constexpr int BorderColor = FrameColor;
constexpr int ObstacleColor = 11;
// Cell rows, 8 pixels each: the borders cover y 32 to 39 and 160 to 167 and leave rows 5 to 19 for
// play.
constexpr int BorderRows[] = {4, 20};

void drawBorders(Game& game) {
    for (const int row : BorderRows)
        fillBox(game, 0, 8 * row, 320, 8 * row + 7, BorderColor);
    for (int k = 0; k <= 39; ++k)
        for (const int row : BorderRows)
            drawBevel(game, 8 * k, 8 * row);
}

} // namespace

void setUpPlayfield(Game& game) {
    // Clearing comes first, since placeObstacle takes any coloured pixel for an occupied cell.
    clearScreen(game.TheScreen);
    if (game.Level >= 3)
        for (int k = 0; k < StartingObstacles; ++k)
            placeObstacle(game);
    drawBorders(game);
    nextPiece(game, Red);
    nextPiece(game, Purple);
    game.GameState = Playing;
}

void setUpPlayAt(Game& game, int level) {
    game.Score = 0;
    game.Level = static_cast<float>(level);
    game.DelayMax = 7200;
    game.Delay = game.DelayMax;
    for (const Player player : {Red, Purple})
        enterAgain(game.Pieces[player], player);
    setUpPlayfield(game);
}

void placeObstacle(Game& game) {
    for (;;) {
        // On a crowded field the call ends without an obstacle instead of trying for ever. Both
        // ways out reset the count, so the next call starts from 0.
        if (game.obstacleTries > MostOccupiedTries) {
            game.obstacleTries = 0;
            return;
        }
        // The row is drawn before the column.
        const float y = std::floor(randomUnit(game) * 15) * 8 + 40;
        // Rows 5 to 19 and columns 10 to 29 can be hit, which keeps obstacles away from both
        // entries. Two draws of 0.5 give y = 7 * 8 + 40 = 96 and x = 10 * 8 + 80 = 160.
        const float x = std::floor(randomUnit(game) * 20) * 8 + 80;
        if (pixelAt(game, x + 4, y + 4) == 0) {
            fillBox(game, x, y, x + 7, y + 7, ObstacleColor);
            drawBevel(game, x, y);
            game.obstacleTries = 0;
            return;
        }
        game.obstacleTries = game.obstacleTries + 1;
    }
}
