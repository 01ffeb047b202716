// Game time the play loop simulates per real second on the headless host: an idle loop with
// only the automatic steps, and a busy game with keys pressed all the time, walls building and
// columns falling. Run it and read it; it asserts nothing.
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "flow/play_loop.hpp"
#include "hosts/headless/headless_host.hpp"
#include "rules/game.hpp"
#include "rules/playfield.hpp"

namespace {

constexpr double TargetRatio = 100;    // game seconds per real second, at least
constexpr double IdleGameSeconds = 30; // one idle game, ended before its entries block
constexpr int IdleGames = 10;
constexpr double BusyGameSeconds = 600; // many busy games, one after the other

// The default keys of each player that a busy game uses.
struct PlayerKeys {
    const char* up;
    const char* down;
    const char* walk;
    const char* slide;
    const char* turn;
};
constexpr PlayerKeys Keys[] = {{"t", "v", "d", "c", "r"}, {"i", "m", "j", "n", "u"}};
// Rows the players aim at in turn, so that the walls fill from top to bottom.
constexpr std::array<float, 8> TargetRows = {5, 17, 9, 13, 7, 15, 11, 18};

// A player at the keyboard: steers each piece to its next row, sometimes turns it, walks it
// one step off its entry and slides it. Enter ends the name at each game over.
struct Autoplayer {
    std::array<std::size_t, 2> target = {0, 3};
    std::mt19937 fingers{2};
    void keys(const Game& game, std::deque<std::string>& pending) {
        for (const Player player : {Red, Purple}) {
            const Piece& piece = game.Pieces[player];
            const float row = TargetRows[target[player]] * 8;
            const PlayerKeys& k = Keys[player];
            if (fingers() % 8 == 0)
                pending.push_back(k.turn);
            if (piece.y > row)
                pending.push_back(k.up);
            else if (piece.y < row)
                pending.push_back(k.down);
            if (piece.y != row)
                continue;
            pending.push_back(k.walk);
            pending.push_back(k.slide);
            target[player] = (target[player] + 1) % TargetRows.size();
        }
        pending.push_back("\r");
    }
};

struct Figures {
    double gameSeconds = 0;
    double realSeconds = 0;
    long games = 0;
    double wallPoints = 0; // score gained: on level 0 one point a removed column
};

// Plays games until the host stops the run at `seconds` of game time.
void play(Game& game, HeadlessHost& host, double seconds, Figures& figures) {
    host.StopAt = game.Time.Seconds + seconds;
    const auto start = std::chrono::steady_clock::now();
    const double begun = game.Time.Seconds;
    try {
        for (;;) {
            setUpPlayAt(game, 0);
            ++figures.games;
            runMainLoop(game);
        }
    } catch (const QuitRequested&) {
    }
    const auto end = std::chrono::steady_clock::now();
    figures.gameSeconds += game.Time.Seconds - begun;
    figures.realSeconds += std::chrono::duration<double>(end - start).count();
}

void report(const char* what, const Figures& figures) {
    const double ratio = figures.gameSeconds / figures.realSeconds;
    std::printf("%-58s %8.0fx       (target: at least %gx)%s\n", what, ratio, TargetRatio,
                ratio >= TargetRatio ? "" : "   MISSED");
}

struct TempDirectory {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tamborel-bench-" + std::to_string(getpid()));
    TempDirectory() { std::filesystem::create_directories(path); }
    ~TempDirectory() { std::filesystem::remove_all(path); }
};

Figures idleLoop(const TempDirectory& files) {
    Figures figures;
    for (int run = 0; run < IdleGames; ++run) {
        HeadlessHost host;
        Game game{host};
        game.File.Directory = files.path;
        game.Generator.seed(static_cast<unsigned>(run));
        play(game, host, IdleGameSeconds, figures);
    }
    return figures;
}

Figures busyGame(const TempDirectory& files) {
    Figures figures;
    HeadlessHost host;
    Game game{host};
    game.File.Directory = files.path;
    game.Generator.seed(1);
    Autoplayer player;
    float lastScore = 0;
    host.OnFrame = [&](HeadlessHost&, const Screen&, std::deque<std::string>& keys, double) {
        if (keys.size() < 8)
            player.keys(game, keys);
        if (game.Score > lastScore)
            figures.wallPoints += game.Score - lastScore;
        lastScore = game.Score;
    };
    play(game, host, BusyGameSeconds, figures);
    return figures;
}

} // namespace

int main() {
    const TempDirectory files;
    const Figures idle = idleLoop(files);
    report("headless: game time per real second, idle play loop", idle);
    const Figures busy = busyGame(files);
    report("headless: game time per real second, busy game", busy);
    std::printf("  busy game: %.0f s of game time in %.2f s, %ld games, %.0f columns removed\n",
                busy.gameSeconds, busy.realSeconds, busy.games, busy.wallPoints);
    return 0;
}
