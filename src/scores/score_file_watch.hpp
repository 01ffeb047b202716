#pragma once
// score.txt in a playback's directory, looked at after every frame: the lines the game added
// since the last look, read as the game reads them.
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace scores {

struct ScoreFileWatch {
    std::filesystem::path Directory;
    bool Present = false;
    off_t Size = 0;
    ino_t Node = 0;
    timespec Written{};
    std::vector<std::string> Lines; // sorted, as the last look found them
};

// Looks at the file as it is at the start.
ScoreFileWatch watchScoreFile(const std::filesystem::path& directory);
// The lines that are there now and were not at the last look (one line for each copy more);
// cheap when the file has not changed.
std::vector<std::string> newScoreLines(ScoreFileWatch& watch);

} // namespace scores
