// Copies of the game ending games at the same time, in one directory or in two that share one
// file through links, lose none of each other's lines; a copy that cannot have the lock saves
// nothing and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pages/high_scores.hpp"
#include "platform/files/file_lock.hpp"
#include "records/score_file.hpp"
#include "support/file_checks.hpp"
#include "support/test_support.hpp"
#include "support/unprivileged.hpp"

namespace fs = std::filesystem;

namespace {

// One copy of the game: its games end one after the other, each with its own name.
[[noreturn]] void playGames(const fs::path& dir, char copy, int games) {
    for (int game = 0; game < games; ++game) {
        TestGame t;
        t.game.File.Directory = dir;
        t.game.Score = static_cast<float>(game);
        t.pressText(std::string(1, copy) + std::to_string(game) + "\r");
        runHighScores(t.game);
    }
    std::fflush(nullptr);
    ::_exit(0);
}

struct SharingCase {
    const char* name;
    int copies;
    int gamesEach;
    bool unreadableDirectory; // the players may write the directory but not list it
    bool linkedDirectories;   // each copy plays in a directory of its own, linked to one file
};

// Where copy `c` plays.
fs::path directoryOf(const SharingCase& s, const fs::path& shared, int c) {
    return s.linkedDirectories ? shared.parent_path() / ("copy" + std::to_string(c)) : shared;
}

} // namespace

TEST(ScoreSharing, CopiesAtOnceKeepEveryLine) {
    const SharingCase cases[] = {
        {"two copies in one directory", 2, 150, false, false},
        {"two copies in a directory they cannot read", 2, 120, true, false},
        {"eight copies in a directory they cannot read", 8, 30, true, false},
        {"two directories linked to one file", 2, 120, false, true},
    };
    for (const SharingCase& s : cases) {
        TestGame t;
        const fs::path shared = t.dir / "shared";
        fs::create_directory(shared);
        for (int c = 0; s.linkedDirectories && c < s.copies; ++c) {
            fs::create_directory(directoryOf(s, shared, c));
            fs::create_symlink("../shared/" + std::string(ScoreFileName),
                               directoryOf(s, shared, c) / ScoreFileName);
        }
        unprivileged::giveToRunner(t.dir);
        // Others may write it, but not list it: root's, the players being others, or else the
        // player's own without the owner's read bit.
        if (s.unreadableDirectory) {
            ASSERT_EQ(::geteuid() != 0 || ::chown(shared.c_str(), 0, 0) == 0, true);
            ::chmod(shared.c_str(), ::geteuid() == 0 ? 0733 : 0333);
        }
        unprivileged::runAsOrdinaryUser([&] {
            std::vector<pid_t> copies;
            for (int c = 0; c < s.copies; ++c) {
                std::fflush(nullptr);
                const pid_t copy = ::fork();
                ASSERT_GE(copy, 0);
                if (copy == 0)
                    playGames(directoryOf(s, shared, c), static_cast<char>('A' + c), s.gamesEach);
                copies.push_back(copy);
            }
            for (const pid_t copy : copies) {
                int status = 0;
                ASSERT_EQ(::waitpid(copy, &status, 0), copy);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << s.name;
            }
        });
        ::chmod(shared.c_str(), 0700);
        const std::string bytes = readBytes(shared / ScoreFileName);
        const std::string fault = file_checks::scoreFileFault(bytes);
        EXPECT_EQ(fault, "") << s.name;
        if (!fault.empty())
            continue;
        const std::vector<std::string> lines = file_checks::writtenLines(bytes);
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(s.copies * s.gamesEach)) << s.name;
        for (int c = 0; c < s.copies; ++c)
            for (int game = 0; game < s.gamesEach; ++game)
                EXPECT_EQ(std::count(lines.begin(), lines.end(),
                                     scoreCode(static_cast<float>(game)) +
                                         static_cast<char>('A' + c) + std::to_string(game)),
                          1)
                    << s.name << ": copy " << c << ", game " << game;
        // Nothing but the file: no temporary file left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(shared), {}), 1) << s.name;
    }
}

// A copy stopped while it holds the lock, for longer than any wait: another copy saves nothing
// over its file, shows the table and says the scores could not be saved.
TEST(ScoreSharing, ACopyThatCannotHaveTheLockSavesNothing) {
    TestGame t;
    t.host.StopAt = 600;
    const std::string old = "99000Bo\r\n\x1a";
    writeBytes(t.dir / ScoreFileName, old);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        FileLock lock;
        const char locked = lockFile(lock, t.dir / ScoreFileName, "\x1a") ? 'y' : 'n';
        (void)::write(ready[1], &locked, 1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    char locked = 0;
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'y');
    t.game.Score = 120;
    t.pressText("Ann\r");
    runHighScores(t.game);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(readBytes(t.dir / ScoreFileName), old);
    EXPECT_TRUE(rowHas(t.screen(), 4, "   999 Bo"));
    EXPECT_TRUE(rowHas(t.screen(), 5, "   120 Ann"));
    EXPECT_TRUE(rowHas(t.screen(), 24, "The scores could not be saved."));
}
