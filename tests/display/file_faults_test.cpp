#include <gtest/gtest.h>

#include "display/text_file.hpp"

// A file that is there but fails while it is read, as on a failing disk, is unreadable: the game
// goes on and never takes it for empty.
TEST(ReadFault, AReadErrorMakesTheFileUnreadable) {
    // /proc/self/mem is a regular file whose first bytes give EIO, for root too.
    if (!std::filesystem::is_regular_file("/proc/self/mem"))
        GTEST_SKIP() << "no /proc/self/mem here to fail a read";
    TextFile file;
    file.Directory = "/proc/self";
    EXPECT_EQ(openForReading(file, "mem"), OpenResult::Unreadable);
    EXPECT_EQ(file.Mode, FileMode::Closed);
    EXPECT_TRUE(atEndOfFile(file));
}
