#pragma once
// Cases about permission bits, which do not stop root: as root they run in a child process as
// the user nobody, otherwise here. Header-only, so every test program can use it as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace unprivileged {

// The user and group that cases run as when the tests run as root.
inline uid_t nobodyUser() {
    const passwd* entry = ::getpwnam("nobody");
    return entry ? entry->pw_uid : 65534;
}

inline gid_t nobodyGroup() {
    const group* entry = ::getgrnam("nogroup");
    return entry ? entry->gr_gid : 65534;
}

// The owner that `body` runs as: nobody when the tests run as root, the user himself otherwise.
inline void giveToRunner(const std::filesystem::path& path) {
    if (::geteuid() != 0)
        return;
    ::lchown(path.c_str(), nobodyUser(), nobodyGroup());
    if (std::filesystem::is_directory(path) && !std::filesystem::is_symlink(path))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
            ::lchown(entry.path().c_str(), nobodyUser(), nobodyGroup());
}

// Runs `body` as an ordinary user; its expectations count as this test's.
inline void runAsOrdinaryUser(const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 &&
                             ::setresgid(nobodyGroup(), nobodyGroup(), nobodyGroup()) == 0 &&
                             ::setresuid(nobodyUser(), nobodyUser(), nobodyUser()) == 0;
        if (dropped)
            body();
        std::fflush(nullptr);
        ::_exit(!dropped ? 2 : ::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the case as nobody ended by signal " << WTERMSIG(status);
    EXPECT_NE(WEXITSTATUS(status), 2) << "could not become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the case as nobody failed (its messages are above)";
}

} // namespace unprivileged
