#include <gtest/gtest.h>

#include "support/file_lines.hpp"
#include "support/test_support.hpp"

namespace {

struct FileTest : ::testing::Test {
    TestGame t;
    TextFiles& files() { return t.game.File; }
    std::filesystem::path path(const char* name) { return t.dir / name; }
};

// An update's change that replaces the file by `text`, noting what it was given.
struct Replacement {
    explicit Replacement(std::optional<std::string> text) : Text(std::move(text)) {}
    std::optional<std::string> Text;
    std::optional<ReadOutcome> Seen;
    std::string SeenContent;
    std::optional<std::string> operator()(FileBytes& current) {
        Seen = current.Outcome;
        SeenContent = current.Content;
        return Text;
    }
};

} // namespace

TEST_F(FileTest, WrittenLinesEndInCrLfAndTheFileInOneEndMark) {
    ASSERT_TRUE(writeLines(files(), "a.txt", {"one", ""}));
    EXPECT_EQ(readBytes(path("a.txt")), "one\r\n\r\n\x1a");
    ASSERT_TRUE(writeLines(files(), "empty.txt", {}));
    EXPECT_EQ(readBytes(path("empty.txt")), "\x1a");
}

TEST_F(FileTest, ReadingStopsAtTheEndMarkOrTheEnd) {
    writeBytes(path("a.txt"), "first\r\nsecond\r\n\x1ahidden\r\n");
    const FileBytes read = readTextFile(files(), "a.txt");
    ASSERT_EQ(read.Outcome, ReadOutcome::Read);
    EXPECT_EQ(read.Length, 24u);
    TextReader reader{read.Content};
    EXPECT_EQ(readLine(reader), "first");
    EXPECT_FALSE(atEnd(reader));
    EXPECT_EQ(readLine(reader), "second");
    EXPECT_TRUE(atEnd(reader));
    EXPECT_EQ(readLine(reader), std::nullopt); // past the end: a failure, not a crash
    EXPECT_EQ(readItem(reader), std::nullopt);

    writeBytes(path("b.txt"), "no end mark"); // nor a line end
    EXPECT_EQ(readLines(files(), "b.txt"), std::vector<std::string>{"no end mark"});
}

TEST_F(FileTest, ReadingTellsMissingFromUnreadable) {
    EXPECT_EQ(readTextFile(files(), "none.txt").Outcome, ReadOutcome::Missing);
    std::filesystem::create_directory(path("dir.txt"));
    EXPECT_EQ(readTextFile(files(), "dir.txt").Outcome, ReadOutcome::Unreadable);
}

TEST_F(FileTest, ItemsFollowTheItemRule) {
    TextReader reader{"b\r\n  x  \r\n\"a,b\"\r\nc,d\r\n   \r\n\"open\r\nlast\r\n"};
    const char* expected[] = {"b", "x", "a,b", "c", "d", "", "open", "last"};
    for (const char* item : expected)
        EXPECT_EQ(readItem(reader), item);
    EXPECT_EQ(readItem(reader), std::nullopt);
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

// One update: the change sees the file as it is, and its answer says what happens to it.
TEST_F(FileTest, AnUpdateHandsTheFileToItsChangeAndSaysWhatCameOfIt) {
    writeBytes(path("score.txt"), "99000Bo\r\n\x1a");
    Replacement keep{std::nullopt};
    EXPECT_EQ(updateTextFile(files(), "score.txt", std::ref(keep)).Outcome,
              UpdateOutcome::Unchanged);
    EXPECT_EQ(keep.Seen, ReadOutcome::Read);
    EXPECT_EQ(keep.SeenContent, "99000Bo\r\n");
    EXPECT_EQ(readBytes(path("score.txt")), "99000Bo\r\n\x1a");

    Replacement replace{"99879Ann\r\n"};
    EXPECT_EQ(updateTextFile(files(), "score.txt", std::ref(replace)).Outcome,
              UpdateOutcome::Saved);
    EXPECT_EQ(readBytes(path("score.txt")), "99879Ann\r\n\x1a");

    // A missing file is seen as missing, though the lock made it; nothing asked, nothing left.
    Replacement none{std::nullopt};
    updateTextFile(files(), "none.txt", std::ref(none));
    EXPECT_EQ(none.Seen, ReadOutcome::Missing);

    // An unreadable file is left as it is when the change leaves it.
    std::filesystem::create_directory(path("dir.txt"));
    Replacement unreadable{std::nullopt};
    EXPECT_EQ(updateTextFile(files(), "dir.txt", std::ref(unreadable)).Outcome,
              UpdateOutcome::Unreadable);
    EXPECT_EQ(unreadable.Seen, ReadOutcome::Unreadable);

    // A change that cannot hold its lines writes nothing.
    const auto outOfMemory = [](FileBytes&) -> std::optional<std::string> {
        throw std::bad_alloc();
    };
    EXPECT_EQ(updateTextFile(files(), "score.txt", outOfMemory).Outcome, UpdateOutcome::Unreadable);
    EXPECT_EQ(readBytes(path("score.txt")), "99879Ann\r\n\x1a");
    EXPECT_FALSE(std::filesystem::exists(path("none.txt")));
}

TEST_F(FileTest, AReplacedFileKeepsItsMode) {
    writeBytes(path("score.txt"), "old\r\n\x1a");
    std::filesystem::permissions(path("score.txt"), std::filesystem::perms(0640));
    ASSERT_TRUE(writeLines(files(), "score.txt", {"new"}));
    EXPECT_EQ(readBytes(path("score.txt")), "new\r\n\x1a");
    EXPECT_EQ(std::filesystem::status(path("score.txt")).permissions(),
              std::filesystem::perms(0640));
}

TEST_F(FileTest, WritingThroughALinkReplacesTheFileItNames) {
    std::filesystem::create_directory(path("keep"));
    writeBytes(path("keep") / "TAMBOREL.CFG", "old\r\n\x1a");
    std::filesystem::create_symlink(path("keep") / "TAMBOREL.CFG", path("TAMBOREL.CFG"));
    ASSERT_TRUE(writeLines(files(), "TAMBOREL.CFG", {"b"}));
    EXPECT_TRUE(std::filesystem::is_symlink(path("TAMBOREL.CFG")));
    EXPECT_EQ(readBytes(path("keep") / "TAMBOREL.CFG"), "b\r\n\x1a");
}

TEST_F(FileTest, AFailedWriteLeavesTheOldFileWhole) {
    writeBytes(path("score.txt"), "99879Ann\r\n\x1a");
    // A directory that does not exist, as a vanished or unwritable one: the write fails.
    files().Directory = t.dir / "gone";
    EXPECT_FALSE(writeLines(files(), "score.txt", {"new"}));
    files().Directory = t.dir;
    EXPECT_EQ(readBytes(path("score.txt")), "99879Ann\r\n\x1a");
    for (const auto& entry : std::filesystem::directory_iterator(t.dir))
        EXPECT_EQ(entry.path().filename(), "score.txt"); // no temporary file left behind
}
