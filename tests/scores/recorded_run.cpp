/*
 * Records a whole run of the game without a window. recordRun puts a recording host around a
 * headless one and runs the program on it, while ScriptedPlayer reads the screens handed to
 * OnFrame and queues the keys that lead from page to page. Afterwards the score file is compared
 * with its starting bytes, which leaves the lines the run added.
 */
#include "scores/recorded_run.hpp"

#include <algorithm>
#include <iterator>

#include "around/replay/recording_host.hpp"
#include "around/replay/replay_files.hpp"
#include "around/replay/replay_text.hpp"
#include "flow/start_up.hpp"
#include "hosts/headless/headless_host.hpp"
#include "rules/game.hpp"
#include "support/test_support.hpp"

namespace {

enum class Phase { Title, Menu, Difficulty, Speed, Playing, Name, Again, Done };

// Keeps only a reference to the plan, so the plan must outlive it, and Names needs at least one
// name because Names[Game] is read unchecked. A phase waits for text of its own page, so a frame
// still showing the page before sends nothing.
struct ScriptedPlayer {
    const RunPlan& Plan;
    Phase Now = Phase::Title;
    std::size_t Game = 0;
    long Played = 0;

    void look(const Screen& screen, std::deque<std::string>& keys) {
        static const char* const Moves[] = {"t", "d", "r", "i", "j", "u", "v", "m"};
        const auto send = [&](std::initializer_list<std::string> sent, Phase next) {
            keys.insert(keys.end(), sent);
            Now = next;
        };
        // Tested ahead of the switch because a game may end by itself before the quit key, and
        // then the name is asked for while the phase is still Playing.
        if ((Now == Phase::Playing || Now == Phase::Name) &&
            rowHas(screen, 1, "Enter your name:?")) {
            for (const char c : Plan.Names[Game])
                keys.emplace_back(1, c);
            return send({"\r"}, Phase::Again);
        }
        switch (Now) {
        case Phase::Title:
            if (rowHas(screen, 12, "TAMBOREL"))
                send({"\r"}, Phase::Menu);
            break;
        case Phase::Menu:
            if (rowHas(screen, 9, "3 to play"))
                send({"3"}, Phase::Difficulty);
            break;
        case Phase::Difficulty:
            if (rowHas(screen, 1, "     Pieces that will confront you:")) {
                keys.insert(keys.end(), static_cast<std::size_t>(Plan.Level), "m");
                send({"\r"}, Phase::Speed);
            }
            break;
        case Phase::Speed:
            if (rowHas(screen, 11, "n reduces speed      m increases speed")) {
                Played = 0;
                send({"\r"}, Phase::Playing);
            }
            break;
        case Phase::Playing:
            if (!rowHas(screen, 22, "sp="))
                break;
            // With the defaults, frame 9 sends Moves[1], a d, and the first t comes at frame 72,
            // where 72 / 9 % 8 is 0. At frame 900 q goes out instead of a move.
            if (++Played >= Plan.PlayFrames)
                send({"q"}, Phase::Name);
            else if (Played % Plan.MoveEvery == 0)
                keys.emplace_back(Moves[Played / Plan.MoveEvery % 8]);
            break;
        case Phase::Again:
            if (anyRowHas(screen, "Play again?  <Y/n>")) {
                const bool more = ++Game < Plan.Names.size();
                send({more ? "y" : "n"}, more ? Phase::Difficulty : Phase::Done);
            }
            break;
        default:
            break;
        }
    }
};

} // namespace

std::vector<std::string> scoreFileLines(const std::string& bytes) {
    // Without an end mark find gives npos, and substr then keeps the whole text.
    const std::string text = bytes.substr(0, bytes.find('\x1a'));
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

RecordedRun recordRun(const RunPlan& plan) {
    HeadlessHost inner;
    inner.StartOfDay = plan.StartOfDay;
    inner.StopAt = 3600;
    RecordingHost host(inner);
    host.Run.GameVersion = gameVersion();
    host.Run.ScoreBytes = plan.ScoreFile;
    const PlaybackDirectory files(host.Run);
    ScriptedPlayer player{plan};
    inner.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                        double) { player.look(screen, keys); };
    {
        // The block destroys the game before score.txt is read below.
        Game game{host};
        game.File.Directory = files.Path;
        try {
            runProgram(game);
        } catch (const QuitRequested&) {
        }
    }
    std::vector<std::string> before = scoreFileLines(plan.ScoreFile.value_or(""));
    std::vector<std::string> after = scoreFileLines(readBytes(files.Path / "score.txt"));
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    RecordedRun recorded{replayText(host.Run), {}};
    // Needs both lists sorted, and counts duplicates: a line there once before and twice after is
    // kept once. The result is in text order, not in order of play.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(recorded.Lines));
    return recorded;
}
