#include <gtest/gtest.h>

#include <unistd.h>

#include "support/file_lines.hpp"
#include "support/test_support.hpp"
#include "support/unprivileged.hpp"

// A file that is there but fails while it is read, as on a failing disk, is unreadable: the game
// goes on and never takes it for empty.
TEST(FileFaults, AReadErrorMakesTheFileUnreadable) {
    // /proc/self/mem is a regular file whose first bytes give EIO, for root too.
    if (!std::filesystem::is_regular_file("/proc/self/mem"))
        GTEST_SKIP() << "no /proc/self/mem here to fail a read";
    TextFiles files;
    files.Directory = "/proc/self";
    const FileBytes read = readTextFile(files, "mem");
    EXPECT_EQ(read.Outcome, ReadOutcome::Unreadable);
    EXPECT_TRUE(read.Content.empty());
}

// A file the player made read-only stays as it is, although its directory would let the game put
// a new one in its place.
TEST(FileFaults, AFileWithoutWritePermissionIsNotReplaced) {
    TestGame t;
    const auto path = t.dir / "score.txt";
    writeBytes(path, "99879Ann\r\n\x1a");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    unprivileged::giveToRunner(t.dir);
    unprivileged::runAsOrdinaryUser([&] {
        TextFiles files;
        files.Directory = t.dir;
        EXPECT_FALSE(writeLines(files, "score.txt", {"99999"}));
        EXPECT_EQ(readBytes(path), "99879Ann\r\n\x1a");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.dir), {}), 1);
    });
}
