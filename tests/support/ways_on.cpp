#include "support/ways_on.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <queue>
#include <random>

#include "flow/start_up.hpp"
#include "hosts/headless/headless_host.hpp"
#include "platform/screen/font.hpp"
#include "platform/screen/screen.hpp"
#include "records/key_file.hpp"
#include "records/score_file.hpp"
#include "rules/game.hpp"
#include "support/page_marks.hpp"
#include "support/test_support.hpp"

namespace {

constexpr double SettleSeconds = 0.5; // at rest: no key waiting for this long
constexpr double LongestWait = 300;   // game seconds of "wait": until the page goes on by itself
constexpr double LongestRun = 6000;   // game seconds
constexpr const char* Wait = "wait";

struct Sampled {}; // thrown by the player once it has seen the state

// Where a run ended: the state, and the moves the player had there.
struct State {
    std::vector<std::string> Path;
    std::string Kind;  // the page, what it answers to, what the player holds
    std::string Whole; // the kind, the text on the screen, the files there
    std::string Page;  // page_marks' name
    std::vector<std::string> Moves;
    PageAnswers Answers; // what the page waited for
    bool Ended = false;  // the program ended
};

struct KeylessHost : HeadlessHost {
    KeylessPlayer* Player = nullptr;
    void pageWaits(const PageAnswers& answers) override {
        HeadlessHost::pageWaits(answers);
        Player->pageWaits(answers);
    }
};

// The character a cell's lit pixels draw, or ' ' where they draw none: a glyph's rows as one
// number, built once. Cursors ('_') and whatever is no character read as blanks.
char cellText(const Screen& screen, int row, int column) {
    static const std::map<std::uint64_t, char> Characters = [] {
        std::map<std::uint64_t, char> found;
        for (int c = 126; c >= 32; --c) { // the first of equal glyphs wins, as in textOnRow
            std::uint64_t bits = 0;
            for (const auto line : glyphFor(static_cast<char>(c)))
                bits = bits << 8 | line;
            found[bits] = static_cast<char>(c);
        }
        return found;
    }();
    const int height = cellHeight(screen), repeat = height / 8;
    std::uint64_t bits = 0;
    for (int y = 0; y < height; y += repeat) {
        unsigned line = 0;
        for (int x = 0; x < 8; ++x)
            line = line << 1 | (pixel(screen, (column - 1) * 8 + x, (row - 1) * height + y) != 0);
        bits = bits << 8 | line;
    }
    const auto found = Characters.find(bits);
    return found == Characters.end() || found->second == '_' ? ' ' : found->second;
}

// The text of every row, trailing blanks left out.
std::string screenText(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= textRows(screen); ++row) {
        std::string line;
        for (int column = 1; column <= textColumns(screen); ++column)
            line += cellText(screen, row, column);
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

State play(const std::vector<std::string>& path,
           const std::function<std::unique_ptr<KeylessPlayer>()>& makePlayer) {
    static std::mt19937_64 names(std::random_device{}());
    const auto dir =
        std::filesystem::temp_directory_path() / ("tamborel-ways-" + std::to_string(names()));
    std::filesystem::create_directories(dir);
    const std::unique_ptr<KeylessPlayer> player = makePlayer();
    KeylessHost host;
    host.Player = player.get();
    host.StartOfDay = 10 * 3600 + 17 * 60 + 5.25;
    host.StopAt = LongestRun;
    Game game{host};
    game.File.Directory = dir;
    State state;
    state.Path = path;
    std::size_t next = 0;
    double quietSince = 0;
    double waitingSince = -1; // while a "wait" lasts
    std::string waitingOn;    // what the page answered to as the wait began
    host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                       double now) {
        if (waitingSince >= 0) {
            if (describe(game.Answers) == waitingOn && now - waitingSince < LongestWait)
                return;
            waitingSince = -1;
            quietSince = now;
        }
        if (!keys.empty() || now - quietSince < SettleSeconds) {
            if (!keys.empty())
                quietSince = now;
            return;
        }
        quietSince = now;
        if (next < path.size() && path[next] == Wait) {
            ++next;
            waitingSince = now;
            waitingOn = describe(game.Answers);
            return;
        }
        if (next < path.size()) {
            player->make(path[next++], game, now, keys);
            return;
        }
        // In play the pieces and the status line move by themselves: play is one state, left
        // only for another page.
        const bool inPlay = game.Answers.played() && !game.Answers.AsksPlayKeys &&
                            screen.Mode == ScreenMode::GraphicsMode;
        state.Page = inPlay ? "play" : PageNames[static_cast<std::size_t>(pageShown(screen))];
        state.Kind = state.Page + " | " + describe(game.Answers) + " | " + player->seen();
        state.Whole = state.Kind + "\n" + (inPlay ? "" : screenText(screen)) + "keys file " +
                      (std::filesystem::exists(dir / KeyboardFileName) ? "yes" : "no") +
                      ", scores " + (std::filesystem::exists(dir / ScoreFileName) ? "yes" : "no");
        state.Moves = player->moves(game);
        state.Answers = game.Answers;
        if (inPlay)
            state.Moves.emplace_back(Wait); // a game also ends by itself
        throw Sampled{};
    };
    try {
        runProgram(game);
        state.Ended = true;
        state.Kind = state.Whole = state.Page = "the program ended";
    } catch (const Sampled&) {
    } catch (const QuitRequested&) {
        state.Kind = state.Whole = "stopped after " + std::to_string(LongestRun) + " s";
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return state;
}

std::string pathText(const std::vector<std::string>& path) {
    std::string text;
    for (const std::string& move : path)
        text += (text.empty() ? "" : ", ") + move;
    return text.empty() ? "(the start)" : text;
}

} // namespace

std::string describe(const PageAnswers& answers) {
    std::string text = answers.Line ? "line" : answers.played() ? "played" : "answers";
    for (const PageAnswer& answer : answers.Answers)
        text += " [" + answer.Label + "]";
    for (const std::string& line : answers.Defaults)
        if (!line.empty())
            text += " default '" + line + "'";
    if (answers.Drawing)
        text += " drawing";
    if (answers.AsksPlayKeys)
        text += " play keys";
    return text;
}

namespace {

struct Walk {
    const std::function<std::unique_ptr<KeylessPlayer>()>& MakePlayer;
    WaysOnReport Report;
    std::set<std::string> Seen;       // every state reached, whole
    std::map<std::string, int> Kinds; // states of each kind followed so far
    std::queue<State> Waiting;        // states reached and not yet followed
};

// Whether the move leads from the state to another; that one is followed later, once.
bool leadsOn(Walk& walk, const State& state, const std::string& move) {
    std::vector<std::string> path = state.Path;
    path.push_back(move);
    State after = play(path, walk.MakePlayer);
    ++walk.Report.Runs;
    if (after.Whole == state.Whole)
        return false;
    if (walk.Seen.insert(after.Whole).second)
        walk.Waiting.push(std::move(after));
    return true;
}

// Every move of the first states of a kind; of the later ones, the moves up to the first way on;
// a wait where no move leads on.
bool hasWayOn(Walk& walk, const State& state, bool everyMove) {
    bool wayOn = false;
    for (const std::string& move : state.Moves)
        if (leadsOn(walk, state, move)) {
            wayOn = true;
            if (!everyMove)
                return true;
        }
    if (wayOn || (!state.Moves.empty() && state.Moves.back() == Wait))
        return wayOn;
    return leadsOn(walk, state, Wait); // a page may go on by itself
}

} // namespace

WaysOnReport walkAllWays(const std::function<std::unique_ptr<KeylessPlayer>()>& makePlayer,
                         WaysOnLimits limits) {
    Walk walk{makePlayer, {}, {}, {}, {}};
    walk.Waiting.push(play({}, makePlayer));
    ++walk.Report.Runs;
    walk.Seen.insert(walk.Waiting.front().Whole);
    // TAMBOREL_WAYS_TRACE set: each state followed is said as the walk goes.
    const bool trace = std::getenv("TAMBOREL_WAYS_TRACE") != nullptr;
    WaysOnReport& report = walk.Report;
    while (!walk.Waiting.empty()) {
        const State state = std::move(walk.Waiting.front());
        walk.Waiting.pop();
        report.Pages.insert(state.Page);
        if (state.Ended)
            continue;
        if (std::find(report.Answers.begin(), report.Answers.end(), state.Answers) ==
            report.Answers.end())
            report.Answers.push_back(state.Answers);
        const int followed = walk.Kinds[state.Kind]++;
        if (followed >= limits.VisitedPerKind)
            continue;
        ++report.States;
        if (trace)
            std::fprintf(stderr, "%d runs; state %d at %zu moves: %s\n", report.Runs, report.States,
                         state.Path.size(), state.Kind.c_str());
        if (!hasWayOn(walk, state, followed < limits.ExploredPerKind))
            report.Traps.push_back(state.Whole + "\nreached by " + pathText(state.Path) +
                                   "\nno way on among " + pathText(state.Moves));
    }
    return report;
}
