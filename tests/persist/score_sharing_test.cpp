// Two copies of the game ending games in one directory at the same time lose none of each
// other's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include "persist/score_file.hpp"
#include "screens/high_scores.hpp"
#include "support/file_checks.hpp"
#include "support/test_support.hpp"

namespace {

constexpr int GamesEach = 150;

// One copy of the game: its games end one after the other, each with its own name.
[[noreturn]] void playGames(const std::filesystem::path& dir, char copy) {
    for (int game = 0; game < GamesEach; ++game) {
        TestGame t;
        t.game.File.Directory = dir;
        t.game.Score = static_cast<float>(game);
        t.pressText(std::string(1, copy) + std::to_string(game) + "\r");
        runHighScores(t.game);
    }
    std::fflush(nullptr);
    ::_exit(0);
}

} // namespace

TEST(ScoreSharing, TwoCopiesAtOnceKeepEveryLine) {
    TestGame t;
    pid_t copies[2];
    for (int c = 0; c < 2; ++c) {
        copies[c] = ::fork();
        ASSERT_GE(copies[c], 0);
        if (copies[c] == 0)
            playGames(t.dir, static_cast<char>('A' + c));
    }
    for (const pid_t copy : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(copy, &status, 0), copy);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string bytes = readBytes(t.dir / ScoreFileName);
    EXPECT_EQ(file_checks::scoreFileFault(bytes), "");
    const std::vector<std::string> lines = file_checks::writtenLines(bytes);
    EXPECT_EQ(lines.size(), 2u * GamesEach);
    for (const char copy : {'A', 'B'})
        for (int game = 0; game < GamesEach; ++game)
            EXPECT_EQ(std::count(lines.begin(), lines.end(),
                                 scoreCode(static_cast<float>(game)) + copy + std::to_string(game)),
                      1)
                << copy << game;
}
