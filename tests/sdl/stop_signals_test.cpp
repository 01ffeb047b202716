// The window program's signals, each in a child process of its own: a signal the host does not
// take over would end the test program itself.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hosts/sdl/stop_signals.hpp"
#include "pages/high_scores.hpp"
#include "support/test_support.hpp"

namespace {

// Runs `body` in a child with the stop signals taken over, each signal at its default action
// first, as a program started from a shell finds them; gives how the child ended.
std::string endOfChild(const std::function<bool()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ})
            std::signal(signal, SIG_DFL);
        StopSignals signals;
        const bool passed = body() && !::testing::Test::HasFailure();
        std::fflush(nullptr);
        ::_exit(passed ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return "no child";
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(WEXITSTATUS(status));
}

} // namespace

TEST(StopSignals, EveryStopSignalIsARequestToStop) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        const std::string end = endOfChild([&] {
            StopSignals signals; // a second one still sees the signal
            std::raise(signal);
            return stopRequested(signals);
        });
        EXPECT_EQ(end, "status 0") << "signal " << signal;
    }
}

// Past the file-size limit the score is not saved, the table says so, and the old file is kept.
TEST(StopSignals, ASavePastTheFileSizeLimitFailsAndTheGameGoesOn) {
    TestGame t;
    t.host.StopAt = 600;
    std::string old;
    for (int i = 0; i < 200; ++i)
        old += "99999Someone who played before\r\n";
    old += "\x1a";
    writeBytes(t.dir / "score.txt", old);
    const std::string end = endOfChild([&] {
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return false;
        t.game.Score = 10;
        t.pressText("Ann\r");
        runHighScores(t.game);
        EXPECT_EQ(textOnRow(t.screen(), 24).substr(0, 35), "     The scores could not be saved.");
        EXPECT_EQ(textOnRow(t.screen(), 4).substr(0, 19), "             10 Ann");
        return true;
    });
    EXPECT_EQ(end, "status 0");
    EXPECT_EQ(readBytes(t.dir / "score.txt"), old);
}
