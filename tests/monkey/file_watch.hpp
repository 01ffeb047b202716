#pragma once
// The monkey's file watch: both files checked after every write, and what a write left behind.
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "pages/custom_input_area.hpp"
#include "pages/high_scores.hpp"
#include "platform/files/text_file.hpp"
#include "platform/files/text_lines.hpp"
#include "records/key_file.hpp"
#include "records/score_file.hpp"
#include "rules/game.hpp"
#include "support/file_checks.hpp"
#include "support/test_support.hpp"

// What stat tells of a path, enough to see that it was replaced or rewritten.
struct Stamp {
    bool Present = false;
    bool Regular = false;
    ino_t Inode = 0;
    off_t Size = 0;
    long long ChangedNs = 0;
    bool operator==(const Stamp&) const = default;
};

inline Stamp stampOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return {};
    return {true, S_ISREG(st.st_mode), st.st_ino, st.st_size,
            st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

// Watches both files from frame to frame and checks each new version.
struct FileWatch {
    std::filesystem::path Dir;
    Stamp Scores, Keys;
    std::vector<std::string> ScoreLines; // the lines the score file held last, sorted
    long ScoreWrites = 0, KeyWrites = 0;
    std::vector<std::string> Faults;

    explicit FileWatch(const std::filesystem::path& dir) : Dir(dir) {
        Scores = stampOf(dir / ScoreFileName);
        Keys = stampOf(dir / KeyboardFileName);
        if (Scores.Regular)
            ScoreLines = file_checks::scoreLinesAsRead(readBytes(dir / ScoreFileName));
        std::sort(ScoreLines.begin(), ScoreLines.end());
    }

    void fault(const std::string& what) {
        if (Faults.size() < 20)
            Faults.push_back(what);
    }

    void look(const Game& game) {
        const Stamp scores = stampOf(Dir / ScoreFileName);
        if (!(scores == Scores)) {
            Scores = scores;
            ++ScoreWrites;
            checkScores();
        }
        const Stamp keys = stampOf(Dir / KeyboardFileName);
        if (!(keys == Keys)) {
            Keys = keys;
            ++KeyWrites;
            checkKeys(game.Bindings);
        }
    }

    void checkScores() {
        const std::string name = "score.txt, write " + std::to_string(ScoreWrites);
        if (!Scores.Regular)
            return fault(name + ": not a file any more");
        const std::string bytes = readBytes(Dir / ScoreFileName);
        if (const std::string fault = file_checks::textFileFault(bytes); !fault.empty())
            return this->fault(name + ": " + fault);
        std::vector<std::string> lines = file_checks::writtenLines(bytes);
        if (!file_checks::sortedByBytes(lines)) {
            fault(name + ": not sorted");
            std::sort(lines.begin(), lines.end());
        }
        // One line more, or none when the missing file was just created empty.
        if (!file_checks::keepsEveryLine(ScoreLines, lines, 1) &&
            !(lines.empty() && ScoreLines.empty()))
            fault(name + ": " + std::to_string(ScoreLines.size()) + " lines became " +
                  std::to_string(lines.size()) + ", not all kept");
        ScoreLines = std::move(lines);
    }

    void checkKeys(const KeyBindings& bindings) {
        const std::string name = "TAMBOREL.CFG, write " + std::to_string(KeyWrites);
        if (!Keys.Regular)
            return fault(name + ": not a file any more");
        const std::string bytes = readBytes(Dir / KeyboardFileName);
        if (const std::string fault = file_checks::keyFileFault(bytes); !fault.empty())
            return this->fault(name + ": " + fault);
        const std::vector<std::string> lines = file_checks::writtenLines(bytes);
        // Each line gives its binding back by the item rule, in double quotes where it needs them.
        for (std::size_t i = 0; i < BindingOrder.size(); ++i) {
            std::string_view rest;
            if (firstItem(lines[i], &rest) != bindings.*BindingOrder[i] || !rest.empty())
                return fault(name + ": line " + std::to_string(i + 1) + " is not the binding");
        }
    }
};

// The bytes of a regular file; nothing for anything else or a file that fails to read.
inline std::string bytesOf(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    try {
        return readBytes(path);
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

// Temporary files of a write that were left behind.
inline std::vector<std::string> strayFiles(const std::filesystem::path& dir) {
    std::vector<std::string> stray;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("." + std::string(ScoreFileName)) ||
            name.starts_with("." + std::string(KeyboardFileName)))
            stray.push_back(name);
    }
    return stray;
}
