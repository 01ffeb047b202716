/*
 * Asks for a name, adds it with the score's code to the score file and shows the table that comes
 * back. The file is looked at before the prompt, and that finding is passed on with the new line
 * once the name is typed. The table is shown even when reading or saving failed, with a message
 * under it.
 */
#include "pages/high_scores.hpp"

#include <string>

#include "platform/files/text_lines.hpp"
#include "platform/line_input.hpp"
#include "platform/page_steps.hpp"
#include "records/score_table.hpp"
#include "rules/game.hpp"

namespace {

constexpr std::size_t LongestName = 16;
constexpr int MostRowsShown = 10;
constexpr int FirstEntryRow = 4;
constexpr int MessageRow = 24;
constexpr std::size_t ShownNameLength = 24; // columns 17 to 40: one row per entry

constexpr const char* Heading[] = {
    "               TOP SCORES",
    " ______________________________________",
    "",
};
constexpr const char* NotSaved = "     The scores could not be saved.";
constexpr const char* NotRead = " Cannot read score.txt; score not saved.";

// "          " then the score right-aligned in five columns, a blank and the name.
std::string tableRow(std::string_view line) {
    // The stored code counts down from 99999, so plain text order puts the best score first: code
    // 99749 is shown as 250.
    const long score = 99999 - static_cast<long>(parseNumber(line.substr(0, 5)));
    std::string digits = std::to_string(score);
    // Needs a line that passed isShownScoreLine: with more than five digits the unsigned
    // subtraction would wrap to a huge length.
    return std::string(10, ' ') + std::string(5 - digits.size(), ' ') + digits + ' ' +
           std::string(line.substr(5, ShownNameLength));
}

// The top-scores page; gives the number of entries shown.
int showTopScores(Game& game, const ScoreLines& lines) {
    Screen& screen = game.TheScreen;
    clearScreen(screen);
    printLines(game, Heading);
    int shown = 0;
    // Empty lines are never shown.
    for (const LinePlace place : lines.Places) {
        const std::string_view line = lineAt(lines, place);
        if (shown == MostRowsShown)
            break;
        if (!isShownScoreLine(line))
            continue;
        printText(game, tableRow(line), true);
        ++shown;
    }
    return shown;
}

} // namespace

void runHighScores(Game& game) {
    Screen& screen = game.TheScreen;
    const ScoreFileState state = lookAtScoreFile(game.File);

    clearScreen(screen);
    answerTo(game, lineAnswer());
    std::string name = readLineWithPrompt(game, "Enter your name:").substr(0, LongestName);
    const ScoreTable table = addScoreLineToFile(game.File, scoreCode(game.Score) + name, state);

    const int shown = showTopScores(game, table.Lines);
    if (!table.Readable || !table.Saved) {
        setTextPosition(screen, MessageRow, 1);
        printText(game, table.Readable ? NotSaved : NotRead, false);
    }
    // The cursor ends just below the last entry, on row 14 after ten of them.
    setTextPosition(screen, FirstEntryRow + shown, 1);
    game.Pages.ScoreRowsShown = shown;
}
