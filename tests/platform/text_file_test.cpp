/*
 * Checks reading and writing of text files on the real file system. Written lines end in CR LF and
 * the file in one 0x1A byte, and reading takes that byte as the end of the data. The tests set up
 * and inspect files with writeBytes and readBytes, outside the code under test, so a mistake made
 * alike in reading and writing still shows. Each test uses the one TextFile of its game, opened
 * for one file at a time, and takes the outcome of a write from closeFile.
 */
#include <gtest/gtest.h>

#include "support/test_support.hpp"

namespace {

// GoogleTest builds a new fixture for each test, so an open file or a changed Directory does not
// carry over to the next one.
struct FileTest : ::testing::Test {
    TestGame t;
    TextFile& file() { return t.game.File; }
    std::filesystem::path path(const char* name) { return t.dir / name; }
};

} // namespace

TEST_F(FileTest, WrittenLinesEndInCrLfAndTheFileInOneEndMark) {
    openForWriting(file(), "a.txt");
    writeLine(file(), "one");
    writeLine(file(), "");
    EXPECT_FALSE(std::filesystem::exists(path("a.txt"))); // not before it is complete
    ASSERT_TRUE(closeFile(file()));
    EXPECT_EQ(readBytes(path("a.txt")), "one\r\n\r\n\x1a");

    openForWriting(file(), "empty.txt");
    ASSERT_TRUE(closeFile(file()));
    EXPECT_EQ(readBytes(path("empty.txt")), "\x1a");
}

TEST_F(FileTest, ReadingStopsAtTheEndMarkOrTheEnd) {
    writeBytes(path("a.txt"), "first\r\nsecond\r\n\x1ahidden\r\n");
    ASSERT_EQ(openForReading(file(), "a.txt"), OpenResult::Opened);
    // The length counts every byte, also those behind the end mark: 7 + 8 + 1 + 8 = 24.
    EXPECT_EQ(fileLength(file()), 24u);
    EXPECT_EQ(readLine(file()), "first");
    EXPECT_FALSE(atEndOfFile(file()));
    EXPECT_EQ(readLine(file()), "second");
    EXPECT_TRUE(atEndOfFile(file()));
    EXPECT_EQ(readLine(file()), std::nullopt); // past the end: a failure, not a crash
    EXPECT_EQ(readItem(file()), std::nullopt);
    closeFile(file());

    writeBytes(path("b.txt"), "no end mark"); // nor a line end
    ASSERT_EQ(openForReading(file(), "b.txt"), OpenResult::Opened);
    EXPECT_EQ(readLine(file()), "no end mark");
    EXPECT_TRUE(atEndOfFile(file()));
}

TEST_F(FileTest, OpeningTellsMissingFromUnreadable) {
    EXPECT_EQ(openForReading(file(), "none.txt"), OpenResult::Missing);
    std::filesystem::create_directory(path("dir.txt"));
    EXPECT_EQ(openForReading(file(), "dir.txt"), OpenResult::Unreadable);
    // After a failed open the file counts as ended, so a loop that reads until the end stops at
    // once.
    EXPECT_TRUE(atEndOfFile(file()));
}

TEST_F(FileTest, ItemsFollowTheItemRule) {
    // Spaces around x go, quotes protect the comma in "a,b", and c,d gives two items from one
    // line. The blank line gives an empty item, and the quote left open ends with its line, so
    // last is still read.
    writeBytes(path("k.cfg"), "b\r\n  x  \r\n\"a,b\"\r\nc,d\r\n   \r\n\"open\r\nlast\r\n\x1a");
    ASSERT_EQ(openForReading(file(), "k.cfg"), OpenResult::Opened);
    const char* expected[] = {"b", "x", "a,b", "c", "d", "", "open", "last"};
    for (const char* item : expected)
        EXPECT_EQ(readItem(file()), item);
    EXPECT_EQ(readItem(file()), std::nullopt);
}

TEST_F(FileTest, FirstItemAndNumbers) {
    std::string_view rest;
    EXPECT_EQ(firstItem("\t  ab  ", &rest), "ab");
    EXPECT_EQ(firstItem(" ab\t ", &rest), "ab\t"); // trailing spaces go, a tab stays
    EXPECT_EQ(rest, "");
    // The comma stays at the front of the rest; only the closing quote of a quoted item is
    // consumed, as the x below shows.
    EXPECT_EQ(firstItem("a, b", &rest), "a");
    EXPECT_EQ(rest, ", b");
    EXPECT_EQ(firstItem("\" q, r \"x", &rest), " q, r ");
    EXPECT_EQ(rest, "x");
    // Leading zeros do not make the number octal, and reading stops at the first character that is
    // no digit.
    EXPECT_EQ(parseNumber("00042Ann"), 42);
    EXPECT_EQ(parseNumber("x1"), 0);
    EXPECT_EQ(parseNumber(""), 0);
}

TEST_F(FileTest, AReplacedFileKeepsItsMode) {
    writeBytes(path("score.txt"), "old\r\n\x1a");
    // A mode that a newly created file is unlikely to get by default, so the check shows that it
    // was carried over.
    std::filesystem::permissions(path("score.txt"), std::filesystem::perms(0640));
    openForWriting(file(), "score.txt");
    writeLine(file(), "new");
    ASSERT_TRUE(closeFile(file()));
    EXPECT_EQ(readBytes(path("score.txt")), "new\r\n\x1a");
    EXPECT_EQ(std::filesystem::status(path("score.txt")).permissions(),
              std::filesystem::perms(0640));
}

TEST_F(FileTest, WritingThroughALinkReplacesTheFileItNames) {
    std::filesystem::create_directory(path("keep"));
    writeBytes(path("keep") / "TAMBOREL.CFG", "old\r\n\x1a");
    // Renaming a finished file onto the link's own path would replace the link and leave the file
    // in keep as it was; both are checked below.
    std::filesystem::create_symlink(path("keep") / "TAMBOREL.CFG", path("TAMBOREL.CFG"));
    openForWriting(file(), "TAMBOREL.CFG");
    writeLine(file(), "b");
    ASSERT_TRUE(closeFile(file()));
    EXPECT_TRUE(std::filesystem::is_symlink(path("TAMBOREL.CFG")));
    EXPECT_EQ(readBytes(path("keep") / "TAMBOREL.CFG"), "b\r\n\x1a");
}

TEST_F(FileTest, AFailedWriteLeavesTheOldFileWhole) {
    writeBytes(path("score.txt"), "99879Ann\r\n\x1a");
    // A directory that does not exist, as a vanished or unwritable one: the write fails.
    file().Directory = t.dir / "gone";
    openForWriting(file(), "score.txt");
    writeLine(file(), "new");
    EXPECT_FALSE(closeFile(file()));
    file().Directory = t.dir;
    EXPECT_EQ(readBytes(path("score.txt")), "99879Ann\r\n\x1a");
    for (const auto& entry : std::filesystem::directory_iterator(t.dir))
        EXPECT_EQ(entry.path().filename(), "score.txt"); // no temporary file left behind
}
