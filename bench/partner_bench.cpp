// The computer partner's strengths: the partner plays both colours of whole games on the headless
// host, from fixed seeds, at levels 0, 3, 6 and 10 from the slowest speed; beside it, random keys
// of both colours at the monkey's pace. The partner looks at the frames the window makes, 60 a
// second. Then purple alone while red's turn key comes once a second, the partner looking twice
// as often and at the window's frames. Prints tables to read; it asserts nothing.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "around/partner/partner_host.hpp"
#include "around/partner/seen_field.hpp"
#include "flow/play_loop.hpp"
#include "hosts/headless/headless_host.hpp"
#include "platform/time/pacing.hpp"
#include "rules/game.hpp"
#include "rules/playfield.hpp"

namespace {

int GamesPerCell = 20; // or as the second argument says
constexpr int Levels[] = {0, 3, 6, 10};
double LongestGameSeconds =
    3600; // a game still going then is ended there, or as the fourth argument says

struct Totals {
    double columns = 0;
    double score = 0;
    double seconds = 0;
    int highestLevel = 0;
    int capped = 0;
};

// Random keys of both colours' play bindings: a key at every other frame or so once the last
// had six frames to be answered, as the monkey types.
struct RandomKeys {
    std::mt19937 random;
    int framesSinceKey = 0;
    void type(std::deque<std::string>& keys) {
        static const char* const PlayKeys[] = {"t", "v", "d", "f", "c", "r",
                                               "i", "m", "j", "k", "n", "u"};
        if (++framesSinceKey < 6 || std::uniform_int_distribution<int>(0, 1)(random) == 0)
            return;
        keys.emplace_back(PlayKeys[std::uniform_int_distribution<int>(0, 11)(random)]);
        framesSinceKey = 0;
    }
};

// Who plays: the partners' colours and strength (none: random keys of both colours), how often
// the partners look, and for a colour left to the person, its turn key once a second.
struct Players {
    const Strength* Skill = nullptr;
    bool Red = true;
    bool Purple = true;
    double LookSeconds = pacing::FrameSeconds; // the window's frames
};

// One game until its game-over page shows (or the longest game is up). Columns are counted one by
// one: a frame is made due after every step, and a step that raises the score while the wall scan
// has removed a column scored one; the partners still look only at the frames the window makes.
void playOne(const std::filesystem::path& files, int level, unsigned seed, const Players& who,
             Totals& totals) {
    HeadlessHost screenHost;
    PartnerHost partners(screenHost);
    partners.LookSeconds = who.LookSeconds;
    Game game{partners};
    game.File.Directory = files;
    game.Generator.seed(seed);
    if (who.Skill)
        for (const Player colour : {Red, Purple})
            if (colour == Red ? who.Red : who.Purple)
                addPartner(partners, colour, *who.Skill, bindingTexts(game.Bindings));
    RandomKeys monkey{std::mt19937(seed)};
    double nextMonkeyFrame = 0;
    double nextTurn = 1;
    float lastScore = 0;
    int columns = 0;
    int highest = level;
    bool capped = false;
    screenHost.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                             double now) {
        if (game.wallRemoved == 1 && game.Score > lastScore)
            ++columns;
        lastScore = game.Score;
        highest = std::max(highest, static_cast<int>(game.Level));
        if (!who.Skill && now >= nextMonkeyFrame) {
            monkey.type(keys);
            nextMonkeyFrame = now + pacing::FrameSeconds;
        }
        if (who.Skill && !(who.Red && who.Purple) && now >= nextTurn) {
            keys.push_back(who.Red ? game.Bindings.purpleRotateKey : game.Bindings.redRotateKey);
            nextTurn = std::floor(now) + 1;
        }
        game.Time.NextFrameAt = 0;
        capped = now >= LongestGameSeconds;
        if (!showsPlayfield(screen) || capped)
            throw QuitRequested{};
    };
    setUpPlayAt(game, level);
    try {
        runMainLoop(game);
    } catch (const QuitRequested&) {
    }
    totals.columns += columns;
    totals.score += game.Score;
    totals.seconds += game.Time.Seconds;
    totals.highestLevel = std::max(totals.highestLevel, highest);
    totals.capped += capped ? 1 : 0;
}

struct Cell {
    std::string Who;
    int Level = 0;
    Players Playing;
};

void add(Totals& into, const Totals& game) {
    into.columns += game.columns;
    into.score += game.score;
    into.seconds += game.seconds;
    into.highestLevel = std::max(into.highestLevel, game.highestLevel);
    into.capped += game.capped;
}

// Every game of every cell, on as many threads as the machine has cores: the figures are the
// games' own, whatever the order they are played in. Each game has a folder of its own.
std::vector<Totals> playCells(const std::filesystem::path& files, const std::vector<Cell>& cells) {
    const std::size_t games = cells.size() * std::size_t(GamesPerCell);
    std::vector<Totals> played(games);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t job = next++; job < games; job = next++) {
            const Cell& cell = cells[job / std::size_t(GamesPerCell)];
            const auto folder = files / std::to_string(job);
            std::filesystem::create_directories(folder);
            const auto seed = static_cast<unsigned>(job % std::size_t(GamesPerCell) + 1);
            playOne(folder, cell.Level, seed, cell.Playing, played[job]);
        }
    };
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
    for (auto& thread : threads)
        thread = std::thread(work);
    for (auto& thread : threads)
        thread.join();
    std::vector<Totals> totals(cells.size());
    for (std::size_t job = 0; job < games; ++job)
        add(totals[job / std::size_t(GamesPerCell)], played[job]);
    return totals;
}

struct TempDirectory {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tamborel-bench-" + std::to_string(getpid()));
    TempDirectory() { std::filesystem::create_directories(path); }
    ~TempDirectory() { std::filesystem::remove_all(path); }
};

void row(const char* who, int level, const Totals& totals) {
    std::printf("| %-12s | %5d | %10.1f | %10.1f | %12.1f | %7d | %6d |\n", who, level,
                totals.columns / GamesPerCell, totals.score / GamesPerCell,
                totals.seconds / GamesPerCell, totals.highestLevel, totals.capped);
    std::fflush(stdout);
}

void printTable(const std::vector<Cell>& cells, const std::vector<Totals>& totals) {
    std::printf("| who          | level | columns/game | score/game | game time (s) | highest "
                "level | capped |\n|---|---|---|---|---|---|---|\n");
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        row(cells[cell].Who.c_str(), cells[cell].Level, totals[cell]);
}

} // namespace

int main(int argc, char** argv) {
    const TempDirectory files;
    // A strength's name as argument plays that one alone, and random keys.
    const std::string only = argc > 1 ? argv[1] : "";
    if (argc > 2)
        GamesPerCell = std::max(1, std::atoi(argv[2]));
    // A level as third argument plays that level alone (-1: every level).
    const int onlyLevel = argc > 3 ? std::atoi(argv[3]) : -1;
    if (argc > 4)
        LongestGameSeconds = std::max(1.0, std::atof(argv[4]));
    const auto chosen = [&](const Strength& strength) {
        return only.empty() || strength.Name == only;
    };
    std::printf("partner: both colours played, looking at the window's 60 frames a second, %d "
                "games a row, seeds 1 to %d, slowest speed; games end at %g s\n",
                GamesPerCell, GamesPerCell, LongestGameSeconds);
    std::vector<Cell> together;
    for (const int level : Levels) {
        if (onlyLevel >= 0 && level != onlyLevel)
            continue;
        together.push_back({"random keys", level, {}});
        for (const Strength& strength : Strengths)
            if (chosen(strength))
                together.push_back({std::string(strength.Name), level, {.Skill = &strength}});
    }
    std::vector<Cell> purpleAlone;
    for (const Strength& strength : Strengths)
        if (chosen(strength))
            for (const double look : {pacing::FrameSeconds / 2, pacing::FrameSeconds})
                purpleAlone.push_back({std::string(strength.Name) +
                                           (look < pacing::FrameSeconds ? " 120/s" : " 60/s"),
                                       0,
                                       {.Skill = &strength, .Red = false, .LookSeconds = look}});
    printTable(together, playCells(files.path, together));
    std::printf("\npartner: purple alone, red turned once a second, level 0; looking at every "
                "half frame, then at the window's frames\n");
    printTable(purpleAlone, playCells(files.path, purpleAlone));
    return 0;
}
