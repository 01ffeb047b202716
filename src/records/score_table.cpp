#include "records/score_table.hpp"

#include <new>
#include <optional>

#include "platform/files/text_file.hpp"

namespace {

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
// typed, with the new line added and sorted. Nothing when it cannot be read; std::bad_alloc
// when it cannot be held.
std::optional<ScoreLines> mergedScoreLines(TextFile& file, std::string_view newLine) {
    const OpenResult opened = openForReading(file, ScoreFileName);
    if (opened == OpenResult::Unreadable)
        return std::nullopt;
    ScoreLines lines = readScoreLines(file);
    addScoreLine(lines, newLine);
    sortScoreLines(lines);
    return lines;
}

} // namespace

ScoreFileState lookAtScoreFile(TextFile& file) {
    ScoreFileState state;
    // Under the lock, so that a file another copy is writing just now is not taken for missing.
    lockFiles(file, ScoreFileName);
    OpenResult opened = openForReadingLines(file, ScoreFileName, 0);
    if (opened == OpenResult::Missing) {
        openForWriting(file, ScoreFileName);
        state.Saved = closeFile(file);
        opened = openForReadingLines(file, ScoreFileName, 0);
    }
    unlockFiles(file);
    state.Readable = opened != OpenResult::Unreadable;
    closeFile(file);
    return state;
}

ScoreTable addScoreLineToFile(TextFile& file, std::string_view newLine, ScoreFileState state) {
    ScoreTable table{.Lines = {}, .Readable = state.Readable, .Saved = state.Saved};
    // The lock is held only from this read to the end of the write: a copy waiting at its name
    // prompt keeps no other from saving.
    const bool locked = lockFiles(file, ScoreFileName);
    std::optional<ScoreLines> lines;
    if (table.Readable) {
        try {
            lines = mergedScoreLines(file, newLine);
        } catch (const std::bad_alloc&) {
            closeFile(file);
        }
        table.Readable = lines.has_value();
        if (lines)
            table.Saved = locked && writeScoreLines(file, *lines); // never over another copy's
    }
    unlockFiles(file);
    if (lines) {
        table.Lines = std::move(*lines);
    } else {
        addScoreLine(table.Lines, newLine);
    }
    return table;
}
