#pragma once
// Writing and reading a text file line by line through the game's own file operations.
#include <optional>
#include <string>
#include <vector>

#include "platform/files/text_file.hpp"
#include "platform/files/text_lines.hpp"

// Puts the lines in place of the file by the one update the game's saves make; true when saved.
inline bool writeLines(const TextFiles& files, const std::string& name,
                       const std::vector<std::string>& lines) {
    TextWriter text;
    for (const std::string& line : lines)
        writeLine(text, line);
    const auto replace = [&text](FileBytes&) { return std::optional<std::string>(text.Text); };
    return updateTextFile(files, name, replace).Outcome == UpdateOutcome::Saved;
}

// The file's lines as the game reads them, or nothing when it is missing or unreadable.
inline std::optional<std::vector<std::string>> readLines(const TextFiles& files,
                                                         const std::string& name) {
    const FileBytes file = readTextFile(files, name);
    if (file.Outcome != ReadOutcome::Read)
        return std::nullopt;
    std::vector<std::string> lines;
    TextReader reader{file.Content};
    while (std::optional<std::string> line = readLine(reader))
        lines.push_back(std::move(*line));
    return lines;
}
