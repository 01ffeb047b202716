#include "persist/high_scores.hpp"

#include <vector>

#include "display/page.hpp"
#include "persist/score_file.hpp"
#include "play/game.hpp"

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

// The lines of the score file; a file of 0 or 1 byte counts as empty.
std::vector<std::string> readScoreLines(TextFile& file) {
    std::vector<std::string> lines;
    if (fileLength(file) > 1)
        while (std::optional<std::string> line = readLine(file))
            lines.push_back(std::move(*line));
    return lines;
}

bool writeScoreLines(TextFile& file, const std::vector<std::string>& lines) {
    openForWriting(file, ScoreFileName);
    for (const std::string& line : lines)
        writeLine(file, line);
    return closeFile(file);
}

// "          " then the score right-aligned in five columns, a blank and the name.
std::string tableRow(const std::string& line) {
    const long score = 99999 - static_cast<long>(parseNumber(line.substr(0, 5)));
    std::string digits = std::to_string(score);
    return std::string(10, ' ') + std::string(5 - digits.size(), ' ') + digits + ' ' +
           line.substr(5, ShownNameLength);
}

// The top-scores page; gives the number of entries shown.
int showTopScores(Game& game, const std::vector<std::string>& lines) {
    Screen& screen = game.TheScreen;
    clearScreen(screen);
    printLines(game, Heading);
    int shown = 0;
    for (const std::string& line : lines) {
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
    TextFile& file = game.File;
    Screen& screen = game.TheScreen;
    OpenResult opened = openForReading(file, ScoreFileName);
    bool saved = true;
    if (opened == OpenResult::Missing) {
        openForWriting(file, ScoreFileName);
        saved = closeFile(file);
        opened = openForReading(file, ScoreFileName);
    }
    const bool readable = opened != OpenResult::Unreadable;

    clearScreen(screen);
    std::string name = readLineWithPrompt(game, "Enter your name:").substr(0, LongestName);
    std::vector<std::string> lines = readScoreLines(file);
    lines.push_back(scoreCode(game.Score) + name);
    sortScoreLines(lines);
    closeFile(file);
    // A file that is there but cannot be read is never replaced.
    if (readable)
        saved = writeScoreLines(file, lines);

    const int shown = showTopScores(game, lines);
    if (!readable || !saved) {
        setTextPosition(screen, MessageRow, 1);
        printText(game, readable ? NotSaved : NotRead, false);
    }
    setTextPosition(screen, FirstEntryRow + shown, 1);
    game.ScoreRowsShown = shown;
}
