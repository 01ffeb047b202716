// The computer partner's strengths: the partner plays both colours of whole games on the headless
// host, from fixed seeds, at levels 0, 3, 6 and 10 from the slowest speed; beside it, random keys
// of both colours at the monkey's pace. Prints a table to read; it asserts nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "flow/play_loop.hpp"
#include "hosts/headless/headless_host.hpp"
#include "partner/partner_host.hpp"
#include "partner/seen_field.hpp"
#include "play/game.hpp"
#include "play/pieces.hpp"
#include "play/playfield.hpp"

namespace {

int GamesPerCell = 20; // or as the second argument says
constexpr int Levels[] = {0, 3, 6, 10};
constexpr double LongestGameSeconds = 3600; // a game still going after an hour is ended there

struct Totals {
    double columns = 0;
    double score = 0;
    double seconds = 0;
    int highestLevel = 0;
    int capped = 0;
};

// A game as the difficulty and speed screens leave it: the level chosen, the slowest speed.
void newGame(Game& game, int level) {
    game.Score = 0;
    game.Level = static_cast<float>(level);
    game.DelayMax = 7200;
    game.Delay = 7200;
    for (const Player player : {Red, Purple}) {
        game.Pieces[player].x = entryX(player);
        game.Pieces[player].y = EntryY;
    }
    setUpPlayfield(game);
}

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

// One game until its game-over page shows (or the longest game is up). Columns are counted one by
// one: a frame is made due after every step, and a step that raises the score while the wall scan
// has removed a column scored one.
void playOne(const std::filesystem::path& files, int level, unsigned seed, const Strength* strength,
             Totals& totals) {
    HeadlessHost screenHost;
    PartnerHost partners(screenHost);
    Game game{partners};
    game.File.Directory = files;
    game.Generator.seed(seed);
    if (strength)
        for (const Player colour : {Red, Purple})
            addPartner(partners, colour, *strength, bindingTexts(game.Bindings));
    RandomKeys monkey{std::mt19937(seed)};
    double nextMonkeyFrame = 0;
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
        if (!strength && now >= nextMonkeyFrame) {
            monkey.type(keys);
            nextMonkeyFrame = now + 1.0 / 60;
        }
        game.Time.NextFrameAt = 0;
        capped = now >= LongestGameSeconds;
        if (!showsPlayfield(screen) || capped)
            throw QuitRequested{};
    };
    newGame(game, level);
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

} // namespace

int main(int argc, char** argv) {
    const TempDirectory files;
    // A strength's name as argument plays that one alone, and random keys.
    const std::string only = argc > 1 ? argv[1] : "";
    if (argc > 2)
        GamesPerCell = std::max(1, std::atoi(argv[2]));
    std::printf("partner: both colours played, %d games a row, seeds 1 to %d, slowest speed; "
                "games end at %g s\n",
                GamesPerCell, GamesPerCell, LongestGameSeconds);
    std::printf("| who          | level | columns/game | score/game | game time (s) | highest "
                "level | capped |\n|---|---|---|---|---|---|---|\n");
    for (const int level : Levels) {
        Totals random;
        for (int game = 1; game <= GamesPerCell; ++game)
            playOne(files.path, level, static_cast<unsigned>(game), nullptr, random);
        row("random keys", level, random);
        for (const Strength& strength : Strengths) {
            if (!only.empty() && strength.Name != only)
                continue;
            Totals totals;
            for (int game = 1; game <= GamesPerCell; ++game)
                playOne(files.path, level, static_cast<unsigned>(game), &strength, totals);
            row(std::string(strength.Name).c_str(), level, totals);
        }
    }
    return 0;
}
