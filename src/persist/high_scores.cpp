#include "persist/high_scores.hpp"

#include <new>
#include <optional>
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

// The lines of the score file; a file of 0 or 1 byte counts as empty. The lines are kept where
// they stand in the file's bytes, which become the lines' text: a large file is held once.
ScoreLines readScoreLines(TextFile& file) {
    ScoreLines lines;
    if (fileLength(file) > 1) {
        for (std::size_t start = file.Position; std::optional<std::string> line = readLine(file);
             start = file.Position) {
            if (line->empty())
                ++lines.EmptyLines;
            else
                lines.Places.push_back(
                    {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(line->size())});
        }
    }
    lines.Text = std::move(file.Content);
    closeFile(file);
    return lines;
}

bool writeScoreLines(TextFile& file, const ScoreLines& lines) {
    openForWriting(file, ScoreFileName);
    reserveForWriting(file, 2 * (lines.EmptyLines + lines.Places.size()) + lines.Text.size());
    for (std::size_t i = 0; i < lines.EmptyLines; ++i)
        writeLine(file, "");
    for (const LinePlace place : lines.Places)
        writeLine(file, lineAt(lines, place));
    return closeFile(file);
}

// What the file holds now, as another copy of the game may have added to it while the name was
// typed, with the new line added and sorted. Nothing when it cannot be read or held.
std::optional<ScoreLines> mergedScoreLines(TextFile& file, const std::string& newLine) {
    const OpenResult opened = openForReading(file, ScoreFileName);
    if (opened == OpenResult::Unreadable)
        return std::nullopt;
    try {
        ScoreLines lines = readScoreLines(file);
        addScoreLine(lines, newLine);
        sortScoreLines(lines);
        return lines;
    } catch (const std::bad_alloc&) {
        closeFile(file);
        return std::nullopt;
    }
}

// "          " then the score right-aligned in five columns, a blank and the name.
std::string tableRow(std::string_view line) {
    const long score = 99999 - static_cast<long>(parseNumber(line.substr(0, 5)));
    std::string digits = std::to_string(score);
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
    TextFile& file = game.File;
    Screen& screen = game.TheScreen;
    // Under the lock, so that a file another copy is writing just now is not taken for missing.
    // Only whether the file is there and can be read: its lines are read once the name is known.
    lockFiles(file, ScoreFileName);
    OpenResult opened = openForReadingLines(file, ScoreFileName, 0);
    bool saved = true;
    if (opened == OpenResult::Missing) {
        openForWriting(file, ScoreFileName);
        saved = closeFile(file);
        opened = openForReadingLines(file, ScoreFileName, 0);
    }
    unlockFiles(file);
    bool readable = opened != OpenResult::Unreadable;
    closeFile(file); // read again once the name is known

    clearScreen(screen);
    std::string name = readLineWithPrompt(game, "Enter your name:").substr(0, LongestName);
    const std::string newLine = scoreCode(game.Score) + name;
    // The lock is held only from this read to the end of the write: a copy waiting at its name
    // prompt keeps no other from saving.
    const bool locked = lockFiles(file, ScoreFileName);
    std::optional<ScoreLines> lines;
    // A file that is there but cannot be read is never replaced.
    if (readable) {
        lines = mergedScoreLines(file, newLine);
        readable = lines.has_value();
        if (lines)
            saved = locked && writeScoreLines(file, *lines); // never over another copy's
    }
    unlockFiles(file);
    if (!lines) {
        lines.emplace();
        addScoreLine(*lines, newLine);
    }

    const int shown = showTopScores(game, *lines);
    if (!readable || !saved) {
        setTextPosition(screen, MessageRow, 1);
        printText(game, readable ? NotSaved : NotRead, false);
    }
    setTextPosition(screen, FirstEntryRow + shown, 1);
    game.ScoreRowsShown = shown;
}
