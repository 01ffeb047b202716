/*
 * Records whole runs of the game, plays the replay text back and compares the two frame by frame.
 * record() drives the game through a RecordingHost with a scripted Player and turns the host's Run
 * into text; playBack() reads that text and drives a second game through a PlaybackHost. Both go
 * through runOn(), which hooks the inner HeadlessHost to hash its screens and reads score.txt when
 * the run is over. The two games share nothing but the replay text, so whatever the screens depend
 * on has to travel in it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "around/replay/playback_host.hpp"
#include "around/replay/recording_host.hpp"
#include "around/replay/replay_text.hpp"
#include "flow/start_up.hpp"
#include "hosts/headless/headless_host.hpp"
#include "support/test_support.hpp"

namespace {

// The mode goes in first, and each later step can be undone for a known pixel, so equal pixels in
// two different modes never hash alike. The order of the pixels counts too.
std::uint64_t screenHash(const Screen& screen) {
    std::uint64_t hash = 14695981039346656037ULL ^ static_cast<std::uint64_t>(screen.Mode);
    for (const std::uint8_t pixel : screen.Pixels)
        hash = (hash ^ pixel) * 1099511628211ULL;
    return hash;
}

// A clock that jumps half an hour on at 20 s of game time, as a machine's clock may be set.
struct JumpingClockHost : HeadlessHost {
    double secondsSinceMidnight(double gameSeconds) override {
        return HeadlessHost::secondsSinceMidnight(gameSeconds) + (gameSeconds > 20 ? 1800.5 : 0);
    }
};

// A player who waits for each page and types; in play, a move every few frames. The letter
// stays four seconds, its cursor blinking with the clock.
struct Player {
    struct Step {
        std::function<bool(const Screen&)> Shows;
        std::vector<std::string> Keys;
    };
    std::vector<Step> Steps;
    std::size_t Next = 0;
    long PlayFrames = 0;
    long LetterFrames = 0;

    // A step is tested only once the steps before it have sent their keys, and at most one goes
    // per frame, so the same page can stand twice in Steps with different keys. A page that never
    // shows holds up the steps after it.
    void look(const Screen& screen, std::deque<std::string>& keys) {
        static const char* const Moves[] = {"t", "d", "r", "i", "j", "u", "v", "m"};
        // The && order matters: PlayFrames grows only on frames that show row 22 of play. Frame 9
        // gives 9 / 9 % 8 = 1, so "d"; frame 72 gives 8 % 8 = 0, so "t".
        if (screen.Mode == ScreenMode::GraphicsMode && rowHas(screen, 22, "sp=") &&
            ++PlayFrames % 9 == 0)
            keys.emplace_back(Moves[PlayFrames / 9 % 8]);
        if (Next < Steps.size() && Steps[Next].Shows(screen))
            for (const std::string& key : Steps[Next++].Keys)
                keys.push_back(key);
    }
};

Player aWholeRun() {
    Player player;
    const auto row = [](int number, std::string text) {
        return [number, text](const Screen& s) { return rowHas(s, number, text); };
    };
    const auto menu = row(9, "3 to play");
    std::vector<std::string> faster(12, "m");
    faster.push_back("\r");
    player.Steps = {
        {row(12, "TAMBOREL"), {"\r"}},
        {menu, {"2"}},
        {row(4, "CUSTOM INPUT AREA"), {"s"}},
        {row(4, "CUSTOM KEYBOARD SAVED"), {"\r"}},
        {row(4, "CUSTOM INPUT AREA"), {"x"}},
        {menu, {"3"}},
        {row(1, "     Pieces that will confront you:"), {"m", "\r"}},
        {row(11, "n reduces speed      m increases speed"), faster},
        {[&p = player](const Screen& s) { return p.PlayFrames > 1500 && rowHas(s, 22, "sp="); },
         {"b"}},
        {[&p = player](const Screen& s) {
             // rowHas comes first so that only frames showing the letter are counted. The return
             // goes in on the 241st of them, just past four seconds at 60 frames a second.
             return rowHas(s, 7, "     Dear Sir:") && ++p.LetterFrames > 240;
         },
         {"\r"}},
        {[](const Screen& s) { return s.Mode == ScreenMode::GraphicsMode; }, {"q"}},
        {row(1, "Enter your name:?"), {"Z", "e", "d", "\r"}},
        {[](const Screen& s) { return anyRowHas(s, "Play again?  <Y/n>"); }, {"n"}},
    };
    return player;
}

// The screen of every frame of a run and the score file it leaves.
struct Seen {
    std::vector<std::uint64_t> Screens;
    std::string Scores;
    bool Stopped = false; // ended by QuitRequested rather than by the game
};

// host is what the game talks to and inner is the host beneath it. Keys from look enter at inner,
// so a RecordingHost around it gets to see them; a playback passes no look, as its keys come from
// the replay.
Seen runOn(Host& host, HeadlessHost& inner, const std::filesystem::path& files,
           std::function<void(const Screen&, std::deque<std::string>&)> look = {}) {
    Seen seen;
    Game game{host};
    game.File.Directory = files;
    inner.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                        double) {
        seen.Screens.push_back(screenHash(screen));
        if (look)
            look(screen, keys);
    };
    // A quit leaves runProgram as an exception. Catching it here lets the score file be read for
    // stopped runs as well.
    try {
        runProgram(game);
    } catch (const QuitRequested&) {
        seen.Stopped = true;
    }
    seen.Scores = readBytes(files / "score.txt");
    return seen;
}

struct Recorded {
    Seen Run;
    std::string Text; // the replay file
};

Recorded record(double stopAt) {
    TestGame place;
    writeBytes(place.dir / "score.txt", "99990Old\r\n\x1a");
    JumpingClockHost inner;
    inner.StartOfDay = 9 * 3600 + 41 * 60 + 7.125;
    inner.StopAt = stopAt;
    RecordingHost host(inner);
    host.Run.GameVersion = "test";
    // Taken before the run, because the run adds to score.txt and playback must start from the
    // same bytes.
    host.Run.ScoreBytes = readBytes(place.dir / "score.txt");
    Player player = aWholeRun();
    Recorded recorded;
    recorded.Run = runOn(host, inner, place.dir,
                         [&](const Screen& s, std::deque<std::string>& k) { player.look(s, k); });
    recorded.Text = replayText(host.Run);
    return recorded;
}

struct PlayedBack : Seen {
    bool Escaped = false; // PlaybackHost::Stopped
    bool Ended = false;   // PlaybackHost::Ended
};

// Plays the replay on a host whose own clock and keys differ, in a directory of its own.
PlayedBack playBack(const std::string& text, std::vector<ScriptedKey> typed = {}) {
    const ReplayReading reading = readReplayText(text, "test");
    EXPECT_EQ(reading.Error, "");
    TestGame place;
    if (reading.Run.ScoreBytes)
        writeBytes(place.dir / "score.txt", *reading.Run.ScoreBytes);
    HeadlessHost inner;
    // Far from the 9:41:07.125 of the recording, so a time taken from inner instead of the replay
    // would be a different one.
    inner.StartOfDay = 23 * 3600;
    inner.Script = std::move(typed);
    // A bound for a playback that does not come to its end. The check after the run would then
    // fail, as neither Ended nor Stopped explains the quit.
    inner.StopAt = 3600;
    PlaybackHost host(inner, reading.Run);
    // A braced list is evaluated from left to right, so the run is over before host.Stopped and
    // host.Ended are read.
    PlayedBack seen{runOn(host, inner, place.dir), host.Stopped, host.Ended};
    EXPECT_TRUE(host.Ended || host.Stopped || !seen.Stopped);
    return seen;
}

TEST(Replay, APlayedBackRunShowsTheSameScreenAtEveryFrame) {
    struct Case {
        const char* Ending;
        double StopAt;
        bool Stopped;
    };
    // The clock jumps at 20 s, so stopping at 12 ends before the jump and stopping at 30 after it.
    const Case cases[] = {
        {"\"Play again?\" answered no", 3600, false},
        {"the window closed in play", 12, true},
        {"the window closed after the clock jumped", 30, true},
    };
    for (const Case& c : cases) {
        const Recorded recorded = record(c.StopAt);
        EXPECT_EQ(recorded.Run.Stopped, c.Stopped) << c.Ending;
        const PlayedBack played = playBack(recorded.Text);
        EXPECT_EQ(played.Stopped, c.Stopped) << c.Ending;
        EXPECT_EQ(played.Ended, c.Stopped) << c.Ending;
        ASSERT_EQ(played.Screens.size(), recorded.Run.Screens.size()) << c.Ending;
        for (std::size_t frame = 0; frame < played.Screens.size(); ++frame)
            ASSERT_EQ(played.Screens[frame], recorded.Run.Screens[frame])
                << c.Ending << ": frame " << frame;
        EXPECT_EQ(played.Scores, recorded.Run.Scores) << c.Ending;
    }
}

TEST(Replay, KeysTypedInPlaybackDoNothingButPauseAndEnd) {
    const Recorded recorded = record(3600);
    ASSERT_NE(recorded.Run.Scores.find("Zed"), std::string::npos);

    const PlayedBack paused = playBack(recorded.Text, {{2, "q"}, {2, "\r"}, {5, " "}, {6, " "}});
    EXPECT_FALSE(paused.Stopped);
    EXPECT_EQ(paused.Scores, recorded.Run.Scores);
    EXPECT_GE(paused.Screens.size(), recorded.Run.Screens.size() + 55);
    // The paused frames show the frame the pause began in; then the run goes on as recorded.
    std::vector<std::uint64_t> unpaused = paused.Screens;
    // At 60 frames a second the pause at 5 s begins at frame 300. Whatever playback has over the
    // recording is cut from there: with 60 extra frames, 300 to 359 go and the old 360 becomes
    // 300.
    unpaused.erase(unpaused.begin() + 300,
                   unpaused.begin() + 300 + (unpaused.size() - recorded.Run.Screens.size()));
    EXPECT_EQ(std::vector(unpaused.begin() + 300, unpaused.end()),
              std::vector(recorded.Run.Screens.begin() + 300, recorded.Run.Screens.end()));

    const PlayedBack escaped = playBack(recorded.Text, {{3, "\x1b"}});
    EXPECT_TRUE(escaped.Stopped);
    EXPECT_TRUE(escaped.Escaped);
    EXPECT_FALSE(escaped.Ended);
    EXPECT_LT(escaped.Screens.size(), recorded.Run.Screens.size() / 4);
    // The escape at 3 s comes before a name is entered, so the file still holds just the bytes
    // that the replay started from.
    EXPECT_EQ(escaped.Scores, "99990Old\r\n\x1a");
}

} // namespace
