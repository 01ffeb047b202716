/*
 * Checks the text form of a replay and the files around it. aReplay() supplies a Replay with
 * awkward bytes, clock steps and keys; tests turn it into text with replayText(), read it back
 * with readReplayText() and compare through expectSame(), or damage the text and look for the
 * error. The later tests work on real files in a TestGame directory, from the start of a recording
 * to saving, loading and the copies made for playback. Line numbers, sizes and frame counts in the
 * expectations follow from aReplay(), so a change there means changing them too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "around/replay/replay_files.hpp"
#include "around/replay/replay_text.hpp"
#include "platform/files/file_bytes.hpp"
#include "support/test_support.hpp"

namespace {

using namespace std::string_literals;

Replay aReplay() {
    Replay run;
    run.GameVersion = "test";
    // The s suffix keeps what follows the \0. The length is 55 bytes, the number in the "score.txt
    // 55" cases below, and it takes two rows of hex.
    run.ScoreBytes = "99990Old\r\n\x1a\0\xff tail of a line longer than one row of hex"s;
    run.KeyBytes = std::nullopt;
    // Offsets are in milliseconds: 34867125 is 9:41:07.125, -250 a small step back and 86399999
    // one short of a whole day. The text holds the distance between readings, so 0, 5000, 5001 is
    // written as 0, 5000, 1.
    run.Clock = {{0, 34867125}, {5000, -250}, {5001, 86399999}};
    // Two keys on one frame share a line, a percent sign must itself be escaped, and \0H is one
    // key of two bytes. The last key is on frame 90, so Frames must be at least 91.
    run.Keys = {{0, "\r"}, {0, "%"}, {3, " "}, {3, "\0H"s}, {90, "q"}};
    run.Frames = 91;
    return run;
}

// A failed ASSERT leaves only this function, and the caller goes on. ComputerColours is not
// compared here, so a test that sets it has to check it itself.
void expectSame(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.GameVersion, b.GameVersion);
    EXPECT_EQ(a.ScoreBytes, b.ScoreBytes);
    EXPECT_EQ(a.KeyBytes, b.KeyBytes);
    ASSERT_EQ(a.Clock.size(), b.Clock.size());
    for (std::size_t at = 0; at < a.Clock.size(); ++at) {
        EXPECT_EQ(a.Clock[at].Reading, b.Clock[at].Reading) << at;
        EXPECT_EQ(a.Clock[at].OffsetMs, b.Clock[at].OffsetMs) << at;
    }
    ASSERT_EQ(a.Keys.size(), b.Keys.size());
    for (std::size_t at = 0; at < a.Keys.size(); ++at) {
        EXPECT_EQ(a.Keys[at].Frame, b.Keys[at].Frame) << at;
        EXPECT_EQ(a.Keys[at].Key, b.Keys[at].Key) << at;
    }
    EXPECT_EQ(a.Frames, b.Frames);
}

TEST(ReplayText, EveryPartComesBackAsItWasWritten) {
    const std::string text = replayText(aReplay());
    const ReplayReading reading = readReplayText(text, "test");
    ASSERT_EQ(reading.Error, "");
    expectSame(reading.Run, aReplay());
    EXPECT_EQ(replayText(reading.Run), text);
    // Frames are written as the distance from the line before: 0, 3 and 90 become 0, 3 and 87,
    // while the end line gives the total of 91.
    EXPECT_NE(text.find("\n0 %0d %25\n3 %20 %00%48\n87 q\nend 91\n"), std::string::npos) << text;
}

// The computer partner's colours have a line of their own, there only when it played.
TEST(ReplayText, TheColoursTheComputerPlayedComeBackAndOnlyThen) {
    EXPECT_EQ(replayText(aReplay()).find("partner"), std::string::npos);
    const struct {
        int Colours;
        const char* Line;
    } cases[] = {{ComputerRed, "partner red\n"},
                 {ComputerPurple, "partner purple\n"},
                 {ComputerRed | ComputerPurple, "partner red purple\n"}};
    for (const auto& c : cases) {
        Replay run = aReplay();
        run.ComputerColours = c.Colours;
        const std::string text = replayText(run);
        EXPECT_NE(text.find("game test\n" + std::string(c.Line) + "file score.txt"),
                  std::string::npos)
            << text;
        const ReplayReading reading = readReplayText(text, "test");
        ASSERT_EQ(reading.Error, "");
        EXPECT_EQ(reading.Run.ComputerColours, c.Colours);
        expectSame(reading.Run, run);
    }
    for (const char* bad : {"partner \n", "partner blue\n", "partner red red\n"}) {
        std::string text = replayText(aReplay());
        text.insert(text.find("file score.txt"), bad);
        EXPECT_NE(readReplayText(text, "test").Error.find("line 3: "), std::string::npos) << bad;
    }
}

TEST(ReplayText, EveryCutOffReplayIsRefused) {
    const std::string text = replayText(aReplay());
    // The loop stops one short of the full text, so even a replay lacking just its last newline
    // must be refused.
    for (std::size_t length = 0; length < text.size(); ++length)
        EXPECT_NE(readReplayText(text.substr(0, length), "test").Error, "") << length;
}

TEST(ReplayText, ABadReplayIsOneLineSayingWhy) {
    const std::string good = replayText(aReplay());
    // If from is not in the text, find gives npos and replace throws, so a case whose pattern no
    // longer occurs fails instead of testing the good text.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        std::string Text;
        const char* Says;
    };
    const Case cases[] = {
        {"", "not a replay file"},
        {"\x89PNG\r\n\x1a\n", "not a replay file"},
        {replaced("replay 1", "replay 2"), "format '2'; this game reads format 1"},
        {replaced("game test", "game 0.9"), "recorded by version 0.9 of the game; this is test"},
        {replaced("keys", "k\x01ys"), "bytes that are not text"},
        {replaced("-250", "-25\xc3\xa9"), "bytes that are not text"},
        {replaced("end 91", "end 90"), "line 14: a key arrives after the end of the run"},
        {replaced("87 q", "0 q"), "line 13: 'FRAMES KEY...' or 'end' expected"},
        {replaced("87 q", "87 qq"), "line 13: a key is neither one character nor %XX bytes"},
        {replaced("87 q", "87 %4"), "line 13: a key is neither one character nor %XX bytes"},
        {replaced("87 q", "87 %zz"), "line 13: a key is neither one character nor %XX bytes"},
        {replaced("3 %20", "-3 %20"), "line 12: 'FRAMES KEY...' or 'end' expected"},
        {replaced("clock 5000", "clock 0"), "line 8: the clock's readings are out of order"},
        {replaced("clock 0 ", "clock 7 "), "line 7: the clock's readings are out of order"},
        {replaced("clock 1 ", "clock 1 x"), "line 9: 'clock READINGS OFFSET' or 'keys' expected"},
        {replaced("score.txt 55", "score.txt 53"),
         "line 5: score.txt has more bytes than its size"},
        {replaced("\nend 91\n", "\n"), "the file is cut short (end expected)"},
        {replaced("score.txt 55", "score.txt 99999999999"), "line 3: the size of score.txt"},
        {replaced("3939", "3g39"), "line 4: the bytes of score.txt are not pairs"},
        {replaced("TAMBOREL.CFG missing", "TAMBOREL.CFG gone"), "line 6: the size of TAMBOREL"},
        {replaced("end 91", "end 99999999999999999999"), "line 14: 'end FRAMES' expected"},
        {good + "more\n", "something follows the end of the run"},
        {good + std::string(MostReplayBytes, 'x'), "larger than a replay can be"},
    };
    for (const Case& c : cases) {
        const ReplayReading reading = readReplayText(c.Text, "test");
        EXPECT_NE(reading.Error.find(c.Says), std::string::npos) << reading.Error << "\n"
                                                                 << c.Text.substr(0, 400);
        EXPECT_EQ(reading.Error.find('\n'), std::string::npos) << reading.Error;
    }
}

TEST(ReplayFiles, ARecordingStartsFromTheFilesAsTheyAre) {
    TestGame place;
    RecordingStart start = startRecording(place.dir);
    EXPECT_EQ(start.Error, "");
    EXPECT_EQ(start.Run.GameVersion, gameVersion());
    EXPECT_FALSE(start.Run.ScoreBytes);
    EXPECT_FALSE(start.Run.KeyBytes);

    writeBytes(place.dir / "TAMBOREL.CFG", "b\r\n\x1a\0"s);
    start = startRecording(place.dir);
    EXPECT_EQ(start.Run.KeyBytes, "b\r\n\x1a\0"s);
    EXPECT_FALSE(start.Run.ScoreBytes);

    // A directory in place of the score file exists but cannot be read as bytes, which must be an
    // error and not pass for a missing file.
    std::filesystem::create_directory(place.dir / "score.txt");
    start = startRecording(place.dir);
    EXPECT_NE(start.Error.find("score.txt cannot be read whole"), std::string::npos);
}

TEST(ReplayFiles, ASavedReplayLoadsAndPlaysOnCopiesThatGoAway) {
    TestGame place;
    Replay run = aReplay();
    // loadReplay() is given no version to expect, so the run carries the game's own instead of
    // "test".
    run.GameVersion = gameVersion();
    run.KeyBytes = "k\r\n";
    const std::filesystem::path file = place.dir / "run.replay";
    writeBytes(file, "an older replay");
    ASSERT_EQ(saveReplay(file, run), "");
    const ReplayReading reading = loadReplay(file);
    ASSERT_EQ(reading.Error, "");
    expectSame(reading.Run, run);

    std::filesystem::path copies;
    {
        // The copies live as long as this object. Their path is kept outside the block to check
        // that they are gone after it.
        const PlaybackDirectory directory(reading.Run);
        copies = directory.Path;
        ASSERT_FALSE(copies.empty());
        EXPECT_EQ(readBytes(copies / "score.txt"), *run.ScoreBytes);
        EXPECT_EQ(readBytes(copies / "TAMBOREL.CFG"), *run.KeyBytes);
    }
    EXPECT_FALSE(std::filesystem::exists(copies));
}

TEST(ReplayFiles, AFileThatCannotBeAReplayIsRefusedBeforeItIsRead) {
    TestGame place;
    EXPECT_NE(loadReplay(place.dir / "none").Error.find("there is no replay file"),
              std::string::npos);
    EXPECT_NE(loadReplay(place.dir).Error.find("there is no replay file"), std::string::npos);
    const std::filesystem::path huge = place.dir / "huge.replay";
    // A valid beginning does not help: one byte over the limit, the file is refused for its size.
    writeBytes(huge, replayText(aReplay()));
    std::filesystem::resize_file(huge, MostReplayBytes + 1); // sparse: nothing is written
    EXPECT_EQ(loadReplay(huge).Error, "the file is larger than a replay can be");
}

TEST(ReplayFiles, AReplayThatCannotBeSavedSaysSo) {
    TestGame place;
    const std::string error = saveReplay(place.dir / "no such folder" / "run.replay", aReplay());
    EXPECT_NE(error.find("could not save the replay in"), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

} // namespace
