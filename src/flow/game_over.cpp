#include "flow/game_over.hpp"

#include "pages/high_scores.hpp"
#include "rules/game.hpp"

void runGameOver(Game& game) {
    Screen& screen = game.TheScreen;
    runHighScores(game);
    const float top = 8.0f * static_cast<float>(game.Pages.ScoreRowsShown);
    printText(game, "", true);
    printText(game, "", true);
    printText(game, "           Play again?  <Y/n>", true);
    drawBox(game, 5, top + 28, 315, top + 60, FrameColor);
    drawBox(game, 80, top + 36, 240, top + 52, FrameColor);
    answerTo(game, answersOf({{"y", "Play again"}, {"n", "End"}}));
    std::string key;
    do {
        key = pollKey(game);
        floodFill(game, 6, top + 29, game.Pages.CycleHue, FrameColor);
        // Unlike the menus' counter this one may reach 248: the ring has no mirrored fill, so
        // only the frames' own colour is skipped.
        game.Pages.CycleHue = (game.Pages.CycleHue + 1) & 255;
        if (game.Pages.CycleHue == FrameColor)
            game.Pages.CycleHue = FrameColor + 1;
    } while (key.empty());
    clearScreen(screen);
    game.GameState = key == "n" || key == "N" ? QuitWanted : NewGameWanted;
}
