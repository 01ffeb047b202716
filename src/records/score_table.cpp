#include "records/score_table.hpp"

#include <new>
#include <optional>

#include "platform/files/text_file.hpp"
#include "platform/files/text_lines.hpp"

namespace {

// The lines of the score file; a file of 0 or 1 byte counts as empty. The lines are kept where
// they stand in the file's bytes, which become the lines' text: a large file is held once.
ScoreLines scoreLinesOf(FileBytes& file) {
    ScoreLines lines;
    if (file.Length > 1) {
        TextReader reader{file.Content};
        for (std::size_t start = 0; std::optional<std::string> line = readLine(reader);
             start = reader.Position) {
            if (line->empty())
                ++lines.EmptyLines;
            else
                lines.Places.push_back(
                    {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(line->size())});
        }
    }
    lines.Text = std::move(file.Content);
    return lines;
}

// The file's text for the lines, in their order.
std::string textOf(const ScoreLines& lines) {
    TextWriter text;
    reserveText(text, 2 * (lines.EmptyLines + lines.Places.size()) + lines.Text.size());
    for (std::size_t i = 0; i < lines.EmptyLines; ++i)
        writeLine(text, "");
    for (const LinePlace place : lines.Places)
        writeLine(text, lineAt(lines, place));
    if (text.Failed)
        throw std::bad_alloc();
    return std::move(text.Text);
}

} // namespace

ScoreFileState lookAtScoreFile(const TextFiles& files) {
    // Under the lock, so that a file another copy is writing just now is not taken for missing;
    // its lines are not read.
    const auto makeItWhenMissing = [](FileBytes& file) -> std::optional<std::string> {
        if (file.Outcome == ReadOutcome::Missing)
            return std::string();
        return std::nullopt;
    };
    const UpdateResult looked = updateTextFile(files, ScoreFileName, makeItWhenMissing, 0);
    return {.Readable = looked.Outcome != UpdateOutcome::Unreadable,
            .Saved = looked.Outcome != UpdateOutcome::NotSaved};
}

ScoreTable addScoreLineToFile(const TextFiles& files, std::string_view newLine,
                              ScoreFileState state) {
    ScoreTable table{.Lines = {}, .Readable = state.Readable, .Saved = state.Saved};
    if (!table.Readable) {
        addScoreLine(table.Lines, newLine);
        return table;
    }
    // What the file holds now, as another copy of the game may have added to it while the name
    // was typed, with the new line added and sorted. A file there but unreadable is never
    // replaced.
    std::optional<ScoreLines> merged;
    const auto addMyLineAndSort = [&](FileBytes& file) -> std::optional<std::string> {
        if (file.Outcome == ReadOutcome::Unreadable)
            return std::nullopt;
        merged = scoreLinesOf(file);
        addScoreLine(*merged, newLine);
        sortScoreLines(*merged);
        return textOf(*merged);
    };
    const UpdateResult saved = updateTextFile(files, ScoreFileName, addMyLineAndSort);
    table.Readable = saved.Outcome != UpdateOutcome::Unreadable;
    table.Saved = table.Saved && saved.Outcome == UpdateOutcome::Saved;
    if (table.Readable && merged)
        table.Lines = std::move(*merged);
    else
        addScoreLine(table.Lines, newLine);
    return table;
}
