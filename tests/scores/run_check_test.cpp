/*
 * Tests the reading and playing back of recorded runs. Most tests start from the run that twoGames
 * records, change its parsed form or its text, and send it through check, which reads and plays it
 * under one set of limits. What comes out is compared with the lines the recording itself wrote,
 * so a changed replay can gain only what its own playback scores.
 */
#include <gtest/gtest.h>

#include "around/replay/replay_files.hpp"
#include "around/replay/replay_text.hpp"
#include "scores/recorded_run.hpp"
#include "scores/run_check.hpp"

namespace {

using scores::CheckedRun;
using scores::PlaybackLimits;

// A failed reading is handed on to playRun as it is, so the tests find either kind of refusal in
// the one CheckedRun.
CheckedRun check(const std::string& replay, const PlaybackLimits& limits = {}) {
    return scores::playRun(scores::readRun(replay, limits), limits);
}

// Sorted because recordRun gives its lines in text order, while entries need not come that way.
std::vector<std::string> linesOf(const CheckedRun& checked) {
    std::vector<std::string> lines;
    for (const scores::ScoreEntry& entry : checked.Entries)
        lines.push_back(entry.Line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

Replay readable(const std::string& text) {
    const ReplayReading reading = readReplayText(text, gameVersion());
    EXPECT_EQ(reading.Error, "");
    return reading.Run;
}

// The run cut off at `frames`, as if the window had closed then.
void endAt(Replay& run, long long frames) {
    run.Frames = frames;
    // A key at the new end goes too: with frames at 500, the last key kept is at 499 or earlier.
    std::erase_if(run.Keys, [&](const KeyArrival& key) { return key.Frame >= frames; });
}

// Recorded once, on first use, and shared by the tests, which change copies of it. The score file
// starts with a line of its own so that the tests can see it is not credited to the run.
const RecordedRun& twoGames() {
    static const RecordedRun run = [] {
        RunPlan plan;
        plan.Names = {"Ann", "Bob"};
        plan.ScoreFile = "99990Old\r\n\x1a";
        return recordRun(plan);
    }();
    return run;
}

TEST(RunCheck, ARealRunIsEnteredWithTheLinesItsPlaybackWrites) {
    const RecordedRun& recorded = twoGames();
    ASSERT_EQ(recorded.Lines.size(), 2u);
    const CheckedRun checked = check(recorded.Replay);
    ASSERT_EQ(checked.Error, "");
    EXPECT_EQ(linesOf(checked), recorded.Lines);
    for (const scores::ScoreEntry& entry : checked.Entries) {
        // The file holds 99999 less the score in five digits, so 99990Old stands for a score of 9
        // and a better score sorts first.
        EXPECT_EQ(entry.Score, 99999 - std::stoll(entry.Line.substr(0, 5)));
        EXPECT_EQ(entry.Name, entry.Line.substr(5));
        EXPECT_EQ(entry.Level, 1) << "at the slowest speed the level stays as chosen";
        EXPECT_EQ(entry.GameHash.size(), 64u);
    }
    EXPECT_NE(checked.Entries[0].GameHash, checked.Entries[1].GameHash);
    EXPECT_NE(checked.Entries[0].Name, "Old");
    // Were both scores zero, the comparisons above would say little about scoring, so at least one
    // game must have scored.
    EXPECT_GT(checked.Entries[0].Score + checked.Entries[1].Score, 0) << recorded.Lines[0];
}

TEST(RunCheck, TheSameRunReadsAsTheSameHashWhateverItsLineEnds) {
    const std::string text = twoGames().Replay;
    // The same text with CR LF for each LF. The reading must bring it back to one form before
    // hashing, or one run could be entered twice under two hashes.
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const scores::ReadRun plain = scores::readRun(text, {});
    const scores::ReadRun other = scores::readRun(crlf, {});
    ASSERT_EQ(plain.Error, "");
    EXPECT_EQ(plain.Hash, other.Hash);
    EXPECT_EQ(plain.Text, text);
}

// A run cut after its first game names that game as the whole run does: one game, one entry.
TEST(RunCheck, AGameIsNamedByTheRunUpToItsLineWhateverFollows) {
    const CheckedRun whole = check(twoGames().Replay);
    ASSERT_EQ(whole.Entries.size(), 2u);
    Replay cut = readable(twoGames().Replay);
    // Both names are in by then, so both entries remain, and their hashes must not depend on the
    // frame that was dropped.
    endAt(cut, cut.Frames - 1); // one frame before the program's own end
    const CheckedRun shorter = check(replayText(cut));
    ASSERT_EQ(shorter.Error, "");
    ASSERT_EQ(shorter.Entries.size(), 2u);
    EXPECT_EQ(shorter.Entries[0].GameHash, whole.Entries[0].GameHash);
    EXPECT_EQ(shorter.Entries[1].GameHash, whole.Entries[1].GameHash);
}

TEST(RunCheck, ForgedRunsAreRefusedOrEnteredWithTheirRealScoreOnly) {
    const Replay real = readable(twoGames().Replay);
    const std::vector<std::string> recorded = twoGames().Lines;
    std::vector<std::string> renamed = recorded;
    // Bob becomes Zob, as in the forgery below that changes the B key. The new letter can alter
    // the text order, hence the sort that follows.
    for (std::string& line : renamed)
        if (line.ends_with("Bob"))
            line.replace(line.size() - 3, 1, "Z");
    std::sort(renamed.begin(), renamed.end());
    struct Case {
        const char* Forgery;
        std::function<void(Replay&)> Change;
        const char* Refusal;            // part of the sentence; empty when entered
        std::vector<std::string> Lines; // the lines entered otherwise
    };
    // The forgeries find their place by key: names are typed one character to a key, and the
    // scripted moves are lower case, so a capital A or B can only come from Ann or Bob.
    const Case cases[] = {
        {"the end moved later", [](Replay& run) { run.Frames += 600; }, "ends", {}},
        {"the end moved before the first name",
         [](Replay& run) {
             // Returns at once, because endAt erases from the very list this loop walks. The frame
             // is passed by value, so it outlasts the erased key.
             for (const KeyArrival& key : run.Keys)
                 if (key.Key == "A")
                     return endAt(run, key.Frame);
         },
         "added no line",
         {}},
        {"no key after the title's", [](Replay& run) { run.Keys.resize(1); }, "added no line", {}},
        {"a line of the starting score.txt raised",
         [](Replay& run) { run.ScoreBytes = "00000Old\r\n\x1a"; }, "", recorded},
        {"a line hidden after the end mark",
         [](Replay& run) {
             // The literal is split because a hex escape takes in every hex digit after it, and
             // the zeros would otherwise become part of \x1a.
             run.ScoreBytes = "99990Old\r\n\x1a"
                              "00000Evil\r\n";
         },
         "", recorded},
        {"a name's key changed",
         [](Replay& run) {
             for (KeyArrival& key : run.Keys)
                 if (key.Key == "B")
                     key.Key = "Z";
         },
         "", renamed},
    };
    for (const Case& c : cases) {
        Replay forged = real;
        c.Change(forged);
        const CheckedRun checked = check(replayText(forged));
        // A forgery that should win nothing may be refused or may play through without entries;
        // the sentence is looked at only when there was a refusal.
        if (*c.Refusal) {
            EXPECT_TRUE(checked.Refused || checked.Entries.empty()) << c.Forgery;
            if (checked.Refused) {
                EXPECT_NE(checked.Error.find(c.Refusal), std::string::npos)
                    << c.Forgery << ": " << checked.Error;
            }
            continue;
        }
        EXPECT_EQ(checked.Error, "") << c.Forgery;
        EXPECT_EQ(linesOf(checked), c.Lines) << c.Forgery;
    }
}

// A move changed in play makes another game: whatever it scores is what the game wrote.
TEST(RunCheck, AChangedMoveEntersTheGameItMakes) {
    Replay forged = readable(twoGames().Replay);
    int moves = 0;
    for (KeyArrival& key : forged.Keys)
        if (key.Key == "t" && ++moves == 3)
            key.Key = "j";
    const CheckedRun checked = check(replayText(forged));
    // A refusal is a fair outcome as well, since a changed game can end at another moment and
    // leave the later keys to fall on other pages.
    if (checked.Refused)
        GTEST_SUCCEED() << checked.Error;
    for (const scores::ScoreEntry& entry : checked.Entries) {
        EXPECT_EQ(entry.Line.substr(5), entry.Name);
        EXPECT_TRUE(entry.Name == "Ann" || entry.Name == "Bob") << entry.Name;
    }
}

TEST(RunCheck, WhatTheServerWillNotPlayIsRefusedWithASentence) {
    struct Case {
        const char* What;
        std::string Replay;
        PlaybackLimits Limits;
        const char* Refusal;
    };
    // The limits are set below what the recorded run needs, so the refusal comes from the limit
    // and not from the replay, which is good in itself.
    PlaybackLimits short_;
    short_.MostFrames = 100;
    PlaybackLimits noTime;
    noTime.MostCpuSeconds = 0;
    std::string otherVersion = twoGames().Replay;
    // The version starts five characters after the find, just past the word game and its space,
    // and only that many characters are replaced.
    otherVersion.replace(otherVersion.find("game ") + 5, gameVersion().size(), "0.1");
    const Case cases[] = {
        {"not a replay", "hello\n", {}, "not a replay file"},
        {"another version", otherVersion, {}, "version 0.1"},
        {"cut short", twoGames().Replay.substr(0, 200), {}, "cut short"},
        {"longer than the game time allowed", twoGames().Replay, short_, "more than the 100"},
        {"more processor time than allowed", twoGames().Replay, noTime, "processor time"},
    };
    for (const Case& c : cases) {
        const CheckedRun checked = check(c.Replay, c.Limits);
        EXPECT_TRUE(checked.Refused) << c.What;
        EXPECT_NE(checked.Error.find(c.Refusal), std::string::npos)
            << c.What << ": " << checked.Error;
        EXPECT_TRUE(checked.Error.ends_with(".")) << c.What << ": " << checked.Error;
    }
}

TEST(RunCheck, TheDaysGameIsARunWhoseClockWasNeverSet) {
    RunPlan plan;
    plan.StartOfDay = 12345.678;
    plan.PlayFrames = 300;
    const scores::ReadRun day = scores::readRun(recordRun(plan).Replay, {});
    ASSERT_EQ(day.Error, "");
    // 12345.678 seconds after midnight, in whole milliseconds.
    EXPECT_EQ(day.DayClockMs, 12345678);
    Replay jumped = day.Run;
    // One more clock entry, three readings after the last, stands for a clock set during the run;
    // the day's clock must then be absent, not merely different.
    jumped.Clock.push_back({jumped.Clock.back().Reading + 3, 999});
    EXPECT_EQ(scores::readRun(replayText(jumped), {}).DayClockMs, std::nullopt);
}

} // namespace
