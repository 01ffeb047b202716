/*
 * Ends games through runHighScores, then compares the bytes left in score.txt and the rows on the
 * screen with what is expected. The score and the typed name go into the TestGame before the call,
 * because the call itself waits at the name prompt. A score line is a five-digit code, 99999 minus
 * the score, followed by the name, so sorting the lines by their bytes puts the best score first.
 * The last tests make the directory or the file unusable and check that the old bytes stay while
 * the new score is still shown.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

#include "pages/high_scores.hpp"
#include "records/score_file.hpp"
#include "support/test_support.hpp"
#include "support/unprivileged.hpp"

namespace {

// Gives the exact bytes of a score file: CR LF after each line and one 0x1A at the end. No lines
// at all give the end mark alone.
std::string fileOf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes + "\x1a";
}

// Drops trailing blanks only; the leading ones stay, so a comparison still checks the column where
// the text begins.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

struct HighScoresTest : ::testing::Test {
    TestGame t;
    HighScoresTest() { t.host.StopAt = 600; } // a missing key ends the test, never hangs
    std::filesystem::path scores() const { return t.dir / "score.txt"; }
    std::string row(int r) { return trimmed(textOnRow(t.screen(), r)); }
    // One game ends with this score and this typed name line.
    void finish(float score, std::string_view typed) {
        // Score and keys must both be in place before the call, which returns only once the name
        // is entered.
        t.game.Score = score;
        t.pressText(typed);
        runHighScores(t.game);
    }
    void expectHeading() {
        EXPECT_EQ(row(1), "               TOP SCORES");
        EXPECT_EQ(row(2), " ______________________________________");
        EXPECT_EQ(row(3), "");
    }
    void expectLeftUnder(int shown) {
        // The list begins on row 4, so the cursor ends on the row after its last line: ten scores
        // fill rows 4 to 13 and leave it on row 14.
        EXPECT_EQ(t.game.Pages.ScoreRowsShown, shown);
        EXPECT_EQ(t.screen().TextRow, 4 + shown);
        EXPECT_EQ(t.screen().TextColumn, 1);
    }
};

} // namespace

TEST_F(HighScoresTest, TheFirstGameCreatesTheFile) {
    finish(120, "Ann\r");
    EXPECT_EQ(readBytes(scores()), "99879Ann\r\n\x1a");
    expectHeading();
    EXPECT_EQ(row(4), "            120 Ann");
    EXPECT_EQ(row(5), "");
    expectLeftUnder(1);
}

TEST_F(HighScoresTest, TheFileStandsEmptyWhileTheNameIsTyped) {
    // No Enter follows "An", so the prompt is still open when the time runs out. By then the
    // missing file has been created with its end mark alone.
    t.host.StopAt = 1; // the program ends at the name prompt
    EXPECT_THROW(finish(120, "An"), QuitRequested);
    EXPECT_EQ(readBytes(scores()), "\x1a");
    EXPECT_EQ(textOnRow(t.screen(), 1).substr(0, 20), "Enter your name:? An");

    TestGame u;
    writeBytes(u.dir / "score.txt", fileOf({"99000Bo"}));
    u.host.StopAt = 1;
    u.game.Score = 5;
    // With an old file the same interruption leaves its lines untouched: nothing of the unfinished
    // entry reaches it.
    EXPECT_THROW(runHighScores(u.game), QuitRequested);
    EXPECT_EQ(readBytes(u.dir / "score.txt"), fileOf({"99000Bo"}));
}

TEST_F(HighScoresTest, AFileOfOneByteCountsAsEmpty) {
    // Whatever the single byte is, it must not survive as a line of its own: "9" does not stay
    // beside the new 99992Al.
    for (const char* byte : {"x", "\x1a", "\r", "9", "\n"}) {
        TestGame t;
        writeBytes(t.dir / "score.txt", byte);
        t.game.Score = 7;
        t.pressText("Al\r");
        runHighScores(t.game);
        // The byte is printed as a number on failure, since several of these are control
        // characters.
        EXPECT_EQ(readBytes(t.dir / "score.txt"), "99992Al\r\n\x1a") << int(byte[0]);
        EXPECT_EQ(t.game.Pages.ScoreRowsShown, 1);
    }
}

TEST_F(HighScoresTest, AnEmptyNameStoresTheCodeAlone) {
    finish(120, "\r");
    EXPECT_EQ(readBytes(scores()), "99879\r\n\x1a");
    EXPECT_EQ(row(4), "            120");
    expectLeftUnder(1);
}

TEST_F(HighScoresTest, NamesAreCutToSixteenCharacters) {
    // Seventeen letters are typed and the Q is lost, in the file as well as on the screen.
    finish(3, "ABCDEFGHIJKLMNOPQ\r");
    EXPECT_EQ(readBytes(scores()), "99996ABCDEFGHIJKLMNOP\r\n\x1a");
    EXPECT_EQ(row(4), "              3 ABCDEFGHIJKLMNOP");
}

TEST_F(HighScoresTest, ANameWithACommaIsAskedAgainUnlessQuoted) {
    // The unquoted comma makes the prompt reject the whole answer, so Bob is read as a second
    // attempt. Inside quotes the comma is part of the name, and the quotes themselves are not
    // stored.
    finish(10, "Smith, J\rBob\r");
    EXPECT_EQ(readBytes(scores()), "99989Bob\r\n\x1a");

    TestGame u;
    u.game.Score = 10;
    u.pressText("\"Smith, J\"\r");
    runHighScores(u.game);
    EXPECT_EQ(readBytes(u.dir / "score.txt"), "99989Smith, J\r\n\x1a");
}

TEST_F(HighScoresTest, EveryLineIsKeptAndTheBestTenShown) {
    std::vector<std::string> old;
    // Twelve scores from 1000 down to 890 in steps of 10, already in file order.
    for (int i = 0; i < 12; ++i)
        old.push_back(scoreCode(float(1000 - 10 * i)) + "P" + std::to_string(i));
    writeBytes(scores(), fileOf(old));
    finish(975, "New\r");
    std::vector<std::string> expected = old;
    // 975 falls between P2 with 980 and P3 with 970, hence index 3; its code is 99999 - 975 =
    // 99024.
    expected.insert(expected.begin() + 3, "99024New");
    EXPECT_EQ(readBytes(scores()), fileOf(expected));
    expectHeading();
    EXPECT_EQ(row(4), "           1000 P0");
    EXPECT_EQ(row(7), "            975 New");
    // The new line takes one of the ten rows, so the last one shown is P8 with 1000 - 80 = 920. P9
    // to P11 remain in the file only.
    EXPECT_EQ(row(13), "            920 P8");
    EXPECT_EQ(row(14), "");
    expectLeftUnder(10);
}

TEST_F(HighScoresTest, TwoIdenticalLinesAreBothKept) {
    writeBytes(scores(), fileOf({"99879Ann"}));
    finish(120, "Ann\r");
    EXPECT_EQ(readBytes(scores()), fileOf({"99879Ann", "99879Ann"}));
    EXPECT_EQ(row(4), "            120 Ann");
    EXPECT_EQ(row(5), "            120 Ann");
    expectLeftUnder(2);
}

TEST_F(HighScoresTest, LinesAreSortedByAllTheirBytes) {
    // The lines already in the file, the score and name of the game that ends, and the lines the
    // file must then hold.
    struct Case {
        std::vector<std::string> old;
        float score;
        const char* name;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // A nameless 100 below a 109: the last digit of the code counts too.
        {{"99899"}, 109, "Zed", {"99890Zed", "99899"}},
        {{"99890Zed"}, 100, "", {"99890Zed", "99899"}},
        // Names decide with equal codes, down to their last characters.
        {{"99899Bop"}, 100, "Bob", {"99899Bob", "99899Bop"}},
        {{"99899Bob"}, 100, "Al", {"99899Al", "99899Bob"}},
        {{"99899Al"}, 100, "A", {"99899A", "99899Al"}},
        // Empty lines first; bytes above 127 after every letter.
        {{"99899\xe9", "", "99899z"}, 0, "", {"", "99899z", "99899\xe9", "99999"}},
        // A file in any order comes out sorted.
        {{"99990c", "99000b", "99500a"}, 1, "d", {"99000b", "99500a", "99990c", "99998d"}},
    };
    for (const auto& c : cases) {
        TestGame t;
        writeBytes(t.dir / "score.txt", fileOf(c.old));
        t.game.Score = c.score;
        t.pressText(std::string(c.name) + "\r");
        runHighScores(t.game);
        EXPECT_EQ(readBytes(t.dir / "score.txt"), fileOf(c.expected)) << c.name;
    }
}

TEST_F(HighScoresTest, SortIsStableAndByUnsignedBytes) {
    // Bytes compare as unsigned: as a signed char 0xFF would be -1 and come before 0x01. A string
    // that is the beginning of another goes first, so "a" precedes "a\x01".
    std::vector<std::string> lines = {"b", "", "a\xff", "a", "a\x01", ""};
    sortScoreLines(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"", "", "a", "a\x01", "a\xff", "b"}));
}

TEST_F(HighScoresTest, ScoreCodes) {
    // Scores from 99999 up share the code 00000; negative ones and NaN get 99999, the code of
    // zero. Converting NaN or a float too large for the integer type is undefined in C++, so such
    // values have to be caught before any conversion; 1e19 is beyond even a signed 64-bit integer.
    const std::pair<float, const char*> codes[] = {
        {0, "99999"}, {120, "99879"},   {99999, "00000"},     {100000, "00000"}, {1e7f, "00000"},
        {7, "99992"}, {1e19f, "00000"}, {HUGE_VALF, "00000"}, {NAN, "99999"},    {-5, "99999"}};
    for (auto [score, code] : codes)
        EXPECT_EQ(scoreCode(score), code) << score;
}

TEST_F(HighScoresTest, AScoreAboveTheLastCodeIsStoredAsTheBest) {
    writeBytes(scores(), fileOf({"00000Top"}));
    finish(123456, "Max\r");
    // Both codes are 00000, so the names decide and Max comes before Top.
    EXPECT_EQ(readBytes(scores()), fileOf({"00000Max", "00000Top"}));
    // The screen shows the score worked back from the code, 99999 - 0, and not the 123456 that was
    // reached.
    EXPECT_EQ(row(4), "          99999 Max");
    EXPECT_EQ(row(5), "          99999 Top");
}

TEST_F(HighScoresTest, TheScoreColumnIsRightAligned) {
    writeBytes(scores(), fileOf({"00000Full", "87654Mid"}));
    finish(7, "Ann\r");
    EXPECT_EQ(row(4), "          99999 Full");
    EXPECT_EQ(row(5), "          12345 Mid");
    EXPECT_EQ(row(6), "              7 Ann");
    // The number occupies columns 11 to 15, padded with blanks on the left.
    EXPECT_EQ(textOnRow(t.screen(), 6).substr(10, 5), "    7");
}

TEST_F(HighScoresTest, HandMadeLinesStayButAreNotShownNorCounted) {
    // None of these begins with five digits: they are too short or have a letter among the first
    // five characters.
    std::vector<std::string> old = {"", "7", "12", "1234", "0000x", "x0000Bad", "ab"};
    for (int i = 0; i < 10; ++i)
        old.push_back(scoreCode(float(500 - i)) + "G" + std::to_string(i));
    writeBytes(scores(), fileOf(old));
    finish(1, "Z\r");
    std::vector<std::string> expected = old;
    // Z's line is the eleventh valid one, so it is saved but gets no row.
    expected.push_back("99998Z");
    sortScoreLines(expected);
    EXPECT_EQ(expected.front(), "");
    EXPECT_EQ(readBytes(scores()), fileOf(expected));
    // Several hand-made lines sort ahead of G0, yet it stands on the first row: skipped lines use
    // up none of the ten places.
    EXPECT_EQ(row(4), "            500 G0");
    EXPECT_EQ(row(13), "            491 G9");
    expectLeftUnder(10);
}

TEST_F(HighScoresTest, LongHandMadeNamesTakeOneRowEach) {
    const std::string name(30, 'n');
    writeBytes(scores(), fileOf({"99000" + name}));
    finish(5, "Ann\r");
    // Fifteen columns of score and one blank leave 24 of the 40 columns for the name. Cutting it
    // there keeps the next score on the next row; the file keeps all 30 letters.
    EXPECT_EQ(row(4), "            999 " + name.substr(0, 24));
    EXPECT_EQ(row(5), "              5 Ann");
    EXPECT_EQ(readBytes(scores()), fileOf({"99000" + name, "99994Ann"}));
}

TEST_F(HighScoresTest, ScoresThatCannotBeSavedAreSaidSo) {
    // The function in a case sets up the obstacle under the given directory and returns the
    // directory the game is to use.
    struct Case {
        const char* name;
        std::function<std::filesystem::path(const std::filesystem::path&)> directory;
        bool withOldFile; // the old file is in the game's directory
    };
    const Case cases[] = {
        {"missing directory", [](const auto& dir) { return dir / "gone"; }, false},
        {"below a file",
         [](const auto& dir) {
             // A regular file cannot contain anything, so no path below it can be created.
             writeBytes(dir / "plain", "x");
             return dir / "plain" / "sub";
         },
         false},
        // A writable file there would be written in place.
        {"read-only directory and file",
         [](const auto& dir) {
             std::filesystem::permissions(dir / "score.txt", std::filesystem::perms::owner_read);
             // Without write permission no entry can be created, renamed or removed; read and
             // search permission still let the old scores be read.
             std::filesystem::permissions(dir, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_exec);
             return dir;
         },
         true},
    };
    for (const auto& c : cases) {
        TestGame t;
        const std::string old = fileOf({"99000Bo"});
        writeBytes(t.dir / "score.txt", old);
        // Done before the user changes, because the case functions create files and change
        // permissions inside this directory.
        unprivileged::giveToRunner(t.dir);
        // Permission bits do not stop root: the cases run as an ordinary user.
        unprivileged::runAsOrdinaryUser([&] {
            // Redirected only after the old file was written to t.dir, where the bytes are checked
            // later.
            t.game.File.Directory = c.directory(t.dir);
            t.game.Score = 120;
            t.pressText("Ann\r");
            runHighScores(t.game);
            EXPECT_EQ(readBytes(t.dir / "score.txt"), old) << c.name;
            EXPECT_EQ(trimmed(textOnRow(t.screen(), 24)), "     The scores could not be saved.")
                << c.name;
            // Where the old file can be read, Bo's 999 takes row 4 and Ann moves to row 5;
            // elsewhere Ann stands alone on row 4.
            EXPECT_EQ(trimmed(textOnRow(t.screen(), c.withOldFile ? 5 : 4)), "            120 Ann");
            EXPECT_EQ(t.game.Pages.ScoreRowsShown, c.withOldFile ? 2 : 1) << c.name;
            // The message on row 24 must not leave the cursor there: it is back under the list.
            EXPECT_EQ(t.screen().TextRow, 4 + t.game.Pages.ScoreRowsShown);
        });
    }
}

TEST_F(HighScoresTest, AFileThatCannotBeReadIsNotReplaced) {
    // A directory in the place of the file cannot be read as text. The file inside it shows that
    // it was neither replaced nor emptied.
    std::filesystem::create_directory(scores());
    writeBytes(scores() / "inside", "keep");
    finish(120, "Ann\r");
    EXPECT_TRUE(std::filesystem::is_directory(scores()));
    EXPECT_EQ(readBytes(scores() / "inside"), "keep");
    EXPECT_EQ(row(4), "            120 Ann");
    EXPECT_EQ(row(24), " Cannot read score.txt; score not saved.");
    expectLeftUnder(1);

    // Root reads whatever the permission bits say: this case runs as an ordinary user.
    TestGame u;
    writeBytes(u.dir / "score.txt", fileOf({"99000Bo"}));
    std::filesystem::permissions(u.dir / "score.txt", std::filesystem::perms::none);
    unprivileged::giveToRunner(u.dir);
    unprivileged::runAsOrdinaryUser([&] {
        u.game.Score = 1;
        u.pressText("A\r");
        runHighScores(u.game);
        // Bo's line could not be read, so only the new score is listed.
        EXPECT_EQ(u.game.Pages.ScoreRowsShown, 1);
    });
    // Read permission has to come back before the test itself can compare the bytes.
    std::filesystem::permissions(u.dir / "score.txt", std::filesystem::perms::owner_read);
    EXPECT_EQ(readBytes(u.dir / "score.txt"), fileOf({"99000Bo"}));
}
