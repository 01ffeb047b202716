/*
 * Decides whether a submitted replay is a true run and which score lines it earned. readRun parses
 * the text, applies the length limit and fills in the stored form and its hash without playing
 * anything; playRun then takes that result and has playBack run the real game on a headless host.
 * A callback after each frame collects new score lines and now and then checks the processor time
 * and the stop flag. A refusal travels as a sentence, and an empty one means the run was accepted.
 */
#include "scores/run_check.hpp"

#include <ctime>
#include <new>

#include "around/replay/playback_host.hpp"
#include "around/replay/replay_files.hpp"
#include "around/replay/replay_text.hpp"
#include "flow/start_up.hpp"
#include "hosts/headless/headless_host.hpp"
#include "records/score_file.hpp"
#include "rules/game.hpp"
#include "scores/score_file_watch.hpp"
#include "scores/sha256.hpp"

namespace scores {

namespace {

constexpr long FramesBetweenLooks = 256; // at the processor clock and the stop
constexpr std::size_t CodeLength = 5;

// Counts only the calling thread's processor time, so waiting and the work of other threads do not
// use up a run's allowance.
double threadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The run as far as the playback has gone: what decided everything up to this frame.
std::string runSoFar(const PlaybackHost& host) {
    Replay prefix;
    prefix.GameVersion = host.Run.GameVersion;
    prefix.ScoreBytes = host.Run.ScoreBytes;
    prefix.KeyBytes = host.Run.KeyBytes;
    // A setting for a reading the game has not yet taken cannot have affected it, so it stays out.
    // Two replays that agree up to this frame and differ later therefore give the same text here,
    // and the same GameHash.
    for (const ClockSetting& setting : host.Run.Clock)
        if (setting.Reading < host.Readings)
            prefix.Clock.push_back(setting);
    prefix.Keys.assign(host.Run.Keys.begin(),
                       host.Run.Keys.begin() + static_cast<std::ptrdiff_t>(host.NextKey));
    prefix.Frames = host.Frames;
    return replayText(prefix);
}

// What a playback finds on its way, and why it ended early.
struct Watching {
    ScoreFileWatch Scores;
    std::vector<ScoreEntry> Entries;
    std::string Problem;
    bool OverTime = false;
    bool Stopped = false;
};

// A new line is the game's only when it holds the score of the game just ended.
void takeLines(Watching& watching, const Game& game, const PlaybackHost& host) {
    const std::vector<std::string> lines = newScoreLines(watching.Scores);
    for (const std::string& line : lines) {
        const std::string code = line.substr(0, CodeLength);
        // One look may find at most one new line, and its code must match the score of the game
        // just played. Only after that match is the code read as a number.
        if (lines.size() > 1 || code.size() < CodeLength || code != scoreCode(game.Score)) {
            watching.Problem = "score.txt at the start holds lines the game reads otherwise than "
                               "they are written, so its lines cannot be told apart from the "
                               "run's.";
            throw QuitRequested{};
        }
        watching.Entries.push_back({line, 99999 - std::stoll(code), line.substr(CodeLength),
                                    static_cast<int>(game.Level), sha256Hex(runSoFar(host))});
    }
}

// Sixty frames make a second, rounded down: 150 frames are shown as 2 s.
std::string frameText(long long frames) {
    return std::to_string(frames) + " frames (" + std::to_string(frames / 60) + " s of game time)";
}

// Plays the run; the sentence that refuses it, or nothing.
std::string playBack(CheckedRun& checked, Replay run, const PlaybackLimits& limits,
                     const std::atomic<bool>* stop) {
    // The directory is made from the run before the run is moved into the host below.
    const PlaybackDirectory files(run);
    if (files.Path.empty())
        return "the server could not make a directory to play the run in; try again later.";
    HeadlessHost inner;
    PlaybackHost host(inner, std::move(run));
    Game game{host};
    game.File.Directory = files.Path;
    // The first look comes before the game starts, so lines already in score.txt are not counted
    // as the run's own.
    Watching watching{watchScoreFile(files.Path), {}, {}, false, false};
    // The thread's clock also holds what it spent before this run, so the limit is set relative to
    // now.
    const double cpuLimit = threadCpuSeconds() + limits.MostCpuSeconds;
    long frames = 0;
    inner.OnFrame = [&](HeadlessHost&, const Screen&, std::deque<std::string>&, double) {
        takeLines(watching, game, host);
        // Score lines are looked for after every frame, the limits only after every 256th, about 4
        // s of game time. A playback can thus pass its processor limit by up to 255 frames of
        // work.
        if (++frames % FramesBetweenLooks != 0)
            return;
        watching.OverTime = threadCpuSeconds() > cpuLimit;
        watching.Stopped = stop && stop->load();
        if (watching.OverTime || watching.Stopped)
            throw QuitRequested{};
    };
    try {
        runProgram(game);
    } catch (const QuitRequested&) {
    }
    // Finds a line written after the last frame was shown, when the callback no longer ran.
    takeLines(watching, game, host);
    if (!watching.Problem.empty())
        return watching.Problem;
    // These two come before the frame count below: a playback cut short also has too few frames,
    // and would otherwise be blamed on the replay.
    if (watching.OverTime)
        return "the run took more than " + std::to_string(int(limits.MostCpuSeconds)) +
               " s of the server's processor time to play back.";
    if (watching.Stopped)
        return "the server is stopping; send the run again later.";
    if (!host.Ended && host.Frames != host.Run.Frames)
        return "the game ended by itself after " + frameText(host.Frames) +
               ", but the replay says it ends after " + frameText(host.Run.Frames) +
               ": it is not a run of this game's rules.";
    checked.Entries = std::move(watching.Entries);
    return {};
}

} // namespace

ReadRun readRun(std::string_view replay, const PlaybackLimits& limits) {
    ReadRun read;
    ReplayReading reading = readReplayText(replay, gameVersion());
    if (!reading.Error.empty()) {
        read.Error = "the replay cannot be played: " + reading.Error + ".";
        return read;
    }
    // A run of exactly MostFrames is still accepted; the default is 3 * 3600 * 60 = 648000 frames.
    if (reading.Run.Frames > limits.MostFrames) {
        read.Error = "the run lasts " + frameText(reading.Run.Frames) + ", more than the " +
                     frameText(limits.MostFrames) + " this server plays back.";
        return read;
    }
    read.Run = std::move(reading.Run);
    // Text is written anew from the parsed run instead of kept as sent, so replays that parse to
    // the same run share one hash.
    read.Text = replayText(read.Run);
    read.Hash = sha256Hex(read.Text);
    read.Partners = read.Run.ComputerColours;
    // A replay with several clock settings, or one that begins after the first reading, leaves
    // DayClockMs empty.
    if (read.Run.Clock.size() == 1 && read.Run.Clock.front().Reading == 0)
        read.DayClockMs = read.Run.Clock.front().OffsetMs;
    return read;
}

CheckedRun playRun(const ReadRun& run, const PlaybackLimits& limits,
                   const std::atomic<bool>* stop) {
    CheckedRun checked;
    if (!run.Error.empty()) {
        checked.Error = run.Error;
        return checked;
    }
    try {
        // The run is passed by value, so the caller's ReadRun stays whole although the host takes
        // its copy over.
        checked.Error = playBack(checked, run.Run, limits, stop);
    } catch (const std::bad_alloc&) {
        checked.Error = "the run needs more memory than the server has to play it back.";
    }
    checked.Refused = !checked.Error.empty();
    if (checked.Refused)
        checked.Entries.clear();
    return checked;
}

} // namespace scores
