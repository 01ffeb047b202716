/*
 * Notices new lines in a score file cheaply enough to be asked after each frame. watchScoreFile
 * records the file's state and lines at the start; newScoreLines compares the state and reads the
 * file again only when that has changed. Both keep the lines sorted in the ScoreFileWatch, which
 * the comparison of old and new depends on.
 */
#include "scores/score_file_watch.hpp"

#include <algorithm>
#include <iterator>
#include <sys/stat.h>

#include "platform/files/text_file.hpp"
#include "platform/files/text_lines.hpp"
#include "records/score_file.hpp"

namespace scores {

namespace {

// The lines as the game's own reading of the file gives them, sorted.
std::vector<std::string> linesAsTheGameReads(const std::filesystem::path& directory) {
    TextFiles files;
    files.Directory = directory;
    const FileBytes file = readTextFile(files, ScoreFileName);
    std::vector<std::string> lines;
    TextReader reader{file.Content};
    // A file of one byte or none gives no lines.
    if (file.Outcome == ReadOutcome::Read && file.Length > 1)
        while (std::optional<std::string> line = readLine(reader))
            lines.push_back(std::move(*line));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Whether the file differs from the last look, which is then brought up to date.
bool changed(ScoreFileWatch& watch) {
    struct stat now {};
    const bool present = ::stat((watch.Directory / ScoreFileName).c_str(), &now) == 0;
    // The inode tells apart a file replaced by another of the same size and time. While the file
    // is absent both times, only its absence is compared.
    const bool same = present == watch.Present &&
                      (!present || (now.st_size == watch.Size && now.st_ino == watch.Node &&
                                    now.st_mtim.tv_sec == watch.Written.tv_sec &&
                                    now.st_mtim.tv_nsec == watch.Written.tv_nsec));
    watch.Present = present;
    watch.Size = present ? now.st_size : 0;
    watch.Node = present ? now.st_ino : 0;
    watch.Written = present ? now.st_mtim : timespec{};
    return !same;
}

} // namespace

ScoreFileWatch watchScoreFile(const std::filesystem::path& directory) {
    ScoreFileWatch watch;
    watch.Directory = directory;
    // Called for the state it records, not for its result. It comes before the reading, so that a
    // write between the two shows up as a change at the next look.
    changed(watch);
    watch.Lines = linesAsTheGameReads(directory);
    return watch;
}

std::vector<std::string> newScoreLines(ScoreFileWatch& watch) {
    if (!changed(watch))
        return {};
    std::vector<std::string> lines = linesAsTheGameReads(watch.Directory);
    std::vector<std::string> added;
    // Copies are counted: with A, B before and A, A, B now, one A is added. Lines that have gone
    // are not reported.
    std::set_difference(lines.begin(), lines.end(), watch.Lines.begin(), watch.Lines.end(),
                        std::back_inserter(added));
    watch.Lines = std::move(lines);
    return added;
}

} // namespace scores
