#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/files/text_file.hpp"
#include "support/test_support.hpp"
#include "support/unprivileged.hpp"

// A file that is there but fails while it is read, as on a failing disk, is unreadable: the game
// goes on and never takes it for empty.
TEST(FileFaults, AReadErrorMakesTheFileUnreadable) {
    // /proc/self/mem is a regular file whose first bytes give EIO, for root too.
    if (!std::filesystem::is_regular_file("/proc/self/mem"))
        GTEST_SKIP() << "no /proc/self/mem here to fail a read";
    TextFile file;
    file.Directory = "/proc/self";
    EXPECT_EQ(openForReading(file, "mem"), OpenResult::Unreadable);
    EXPECT_EQ(file.Mode, FileMode::Closed);
    EXPECT_TRUE(atEndOfFile(file));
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
        TextFile file;
        file.Directory = t.dir;
        openForWriting(file, "score.txt");
        writeLine(file, "99999");
        EXPECT_FALSE(closeFile(file));
        EXPECT_EQ(readBytes(path), "99879Ann\r\n\x1a");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.dir), {}), 1);
    });
}
