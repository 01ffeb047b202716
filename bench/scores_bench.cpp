// The world table's server: how fast a busy ten-minute game plays back (times real time, on one
// core), how many such runs one core enters a second, and the top-100 query and an entry with a
// million entries on SQLite and on PostgreSQL (a server started here, when it is installed), and
// the entries one database commits a second for one, two and four servers entering at once.
//   scores_bench [ENTRIES]   (default 1000000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "around/replay/recording_host.hpp"
#include "around/replay/replay_files.hpp"
#include "around/replay/replay_text.hpp"
#include "flow/start_up.hpp"
#include "hosts/headless/headless_host.hpp"
#include "platform/screen/font.hpp"
#include "rules/game.hpp"
#include "scores/database.hpp"
#include "scores/run_check.hpp"
#include "scores/store.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds as a fraction on the steady clock, so a change of the wall clock during a long run
// cannot bend a figure.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads one character cell back from the pixels. Row and column count from 0, the pixels run row
// by row, and bit 0x80 of a glyph byte is its leftmost dot. Only on or off is compared, so colour
// does not matter, but a single differing dot makes the cell a mismatch.
bool cellShows(const Screen& screen, int row, int column, char c) {
    const Glyph& glyph = glyphFor(c);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (bool(screen.Pixels[std::size_t((row * 8 + y) * screen.Width + column * 8 + x)]) !=
                bool(glyph[std::size_t(y)] & (0x80 >> x)))
                return false;
    return true;
}

// Looks for the text at each column of a row counted from 1, hence the row - 1 handed to
// cellShows. Text of 40 characters is tried at column 0 alone, and longer text is never found, as
// the loop does not start.
bool rowHas(const Screen& screen, int row, const std::string& text) {
    // Pixels are looked at in graphics mode only; play relies on this false to fall through to its
    // text page case.
    if (screen.Mode != ScreenMode::GraphicsMode)
        return false;
    for (int column = 0; column + int(text.size()) <= 40; ++column) {
        bool all = true;
        for (std::size_t at = 0; at < text.size() && all; ++at)
            all = cellShows(screen, row - 1, column + int(at), text[at]);
        if (all)
            return true;
    }
    return false;
}

// A busy player: a move every fifth frame at a quick speed, a name and again at every end.
void play(const Screen& screen, std::deque<std::string>& keys, long frame) {
    // The index is frame / 5 % 10: frame 5 gives Moves[1], "v", and frame 50 comes round to
    // Moves[0], "t".
    static const char* const Moves[] = {"t", "v", "r", "i", "m", "u", "t", "i", "d", "j"};
    if (frame % 5 != 0)
        return;
    // The first screen that matches decides the keys, and the last branch presses Return, so a
    // screen not listed here does not hold the game up.
    if (rowHas(screen, 22, "sp="))
        keys.emplace_back(Moves[frame / 5 % 10]);
    else if (screen.Mode == ScreenMode::TextPageMode)
        keys.emplace_back("\r");
    else if (rowHas(screen, 1, "Enter your name:?"))
        for (const char* key : {"B", "u", "s", "y", "\r"})
            keys.emplace_back(key);
    else if (rowHas(screen, 7, "Play again?"))
        keys.emplace_back("y");
    else if (rowHas(screen, 9, "3 to play"))
        keys.emplace_back("3");
    else if (rowHas(screen, 11, "n reduces speed"))
        for (const char* key : {"m", "m", "m", "m", "m", "m", "\r"})
            keys.emplace_back(key);
    else
        keys.emplace_back("\r");
}

// Plays a whole game through a recording host wrapped round a headless one, with play choosing
// keys from the screen at each frame, and returns the recording as replay text. The keys follow
// from the frame count and the screen alone.
std::string busyGame(double minutes) {
    HeadlessHost inner;
    // Seconds since midnight: 54000.5, half a second after three in the afternoon.
    inner.StartOfDay = 15 * 3600 + 0.5;
    inner.StopAt = minutes * 60;
    RecordingHost host(inner);
    host.Run.GameVersion = gameVersion();
    // Declared outside the callback, which holds it by reference, so the count carries on from
    // frame to frame; the first frame play sees is 1.
    long frame = 0;
    inner.OnFrame = [&frame](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                             double) { play(screen, keys, ++frame); };
    // Kept in a named variable because the game uses its path until runProgram is over.
    const PlaybackDirectory files(host.Run);
    Game game{host};
    game.File.Directory = files.Path;
    // QuitRequested is an ordinary way out of the program here, and the recording made up to that
    // point is what is wanted. Other exceptions pass through.
    try {
        runProgram(game);
    } catch (const QuitRequested&) {
    }
    return replayText(host.Run);
}

// Both in milliseconds.
struct Spread {
    double Median = 0, P95 = 0;
};

// Times each call on its own, then sorts, so the figures are read by position. The count must be
// above 0, or the indexing below would reach into an empty vector.
Spread timed(int runs, const std::function<void(int)>& work) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        work(run);
        times.push_back(secondsSince(start) * 1000);
    }
    std::sort(times.begin(), times.end());
    // For 200 runs these are places 100 and 190 counted from 0: the upper of the two middle times,
    // and the time that 190 runs did not exceed.
    return {times[times.size() / 2], times[times.size() * 95 / 100]};
}

// Measures playing back and entering apart, for a short and a long game. The database pointer may
// be null; then the entry is skipped and only the playback weighs in the figures.
void playbackFigures(std::unique_ptr<scores::Database>& db) {
    for (const double minutes : {1.0, 10.0}) {
        const std::string replay = busyGame(minutes);
        // Read before the clock starts, so the playback time covers playRun alone.
        const scores::ReadRun run = scores::readRun(replay, {});
        const auto start = Clock::now();
        const scores::CheckedRun checked = scores::playRun(run, {});
        const double seconds = secondsSince(start);
        // The day is nullopt, so these runs carry no day, unlike the dated ones entered by
        // tableFigures.
        scores::NewRun entry{run.Hash,       run.Text, "2025-01-31T18:04:05Z", std::nullopt, 0,
                             run.Run.Frames, {}};
        // The entries come from what the playback found, not from the replay's text.
        for (const scores::ScoreEntry& line : checked.Entries)
            entry.Entries.push_back({line.Line, line.Score, line.Name, line.Level, line.GameHash});
        const auto entering = Clock::now();
        if (db)
            scores::enterRun(*db, entry);
        const double enterSeconds = secondsSince(entering);
        // The speed is game seconds over seconds taken: ten minutes played back in 0.5 s is 600 /
        // 0.5, or 1200 times real time.
        std::printf("playback of a busy %2.0f-minute game (%zu bytes, %zu keys, %zu lines%s): "
                    "%.3f s, %.0f times real time on one core\n",
                    minutes, replay.size(), run.Run.Keys.size(), checked.Entries.size(),
                    checked.Refused ? ", REFUSED" : "", seconds, minutes * 60 / seconds);
        // One run costs its playback and its entry one after the other, so 0.04 s and 0.01 s would
        // give 20 a second.
        std::printf("  runs like it entered a second, per core (playback and entry): %.1f\n",
                    1 / (seconds + enterSeconds));
    }
}

// The table filled with `entries` lines of one run in one statement, scores spread over 0-4999,
// one in a hundred on the day's board.
void fill(scores::Database& db, long long entries) {
    static constexpr scores::Statement Run{
        "bench_run", "INSERT INTO runs (hash, replay, entered_at, day, partners, frames, lines) "
                     "VALUES ('bench', $1, '2025-01-30T00:00:00Z', NULL, 0, 0, $2) RETURNING id"};
    // The recursive query counts i from 1 to $1. As 7919 shares no factor with 5000, the product
    // runs through every score once in each 5000 lines, in scattered order: i = 1 gives 2919 and i
    // = 2 gives 838. The hash 'bench-' || i keeps the lines distinct.
    static constexpr scores::Statement Lines{
        "bench_lines",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1) "
        "INSERT INTO entries (run_id, game_hash, line, score, name, level, assisted, day, "
        "entered_at) SELECT $2, 'bench-' || i, $3, (i % 5000) * 7919 % 5000, $4, i % 11, 0, "
        "CASE WHEN i % 100 = 0 THEN '2025-01-31' ELSE NULL END, '2025-01-30T00:00:00Z' FROM n"};
    // Both inserts share one transaction, so the run and its lines are committed together.
    scores::Transaction transaction(db);
    // The lines need the run's id, which the first insert hands back as text through RETURNING.
    const long long run =
        std::stoll(db.run(Run, {scores::Bytes{"bench"}, entries}).at(0).at(0).Data);
    db.run(Lines, {entries, run, scores::Bytes{"95000Bench"}, scores::Bytes{"Bench"}});
    transaction.commit();
}

// Servers sharing the database, each its own connection, entering runs of one line as fast as
// they can: what the database holds, apart from the playbacks.
void sharedFigures(const std::string& where) {
    constexpr int RunsEach = 60;
    // Each round uses new threads and new connections on the same table, which keeps growing.
    for (const int servers : {1, 2, 4}) {
        std::vector<std::thread> entering;
        // Sized before any thread starts, so each server writes to a string of its own and the
        // vector never moves under them.
        std::vector<std::string> problems(static_cast<std::size_t>(servers));
        const auto start = Clock::now();
        for (int server = 0; server < servers; ++server)
            entering.emplace_back([&, server] {
                std::unique_ptr<scores::Database> db =
                    scores::openDatabase(where, problems[std::size_t(server)]);
                for (int run = 0; db && run < RunsEach; ++run) {
                    // Servers in the round, server and run together, such as 4-2-17, keep hashes
                    // distinct across threads and across the three rounds.
                    const std::string name = std::to_string(servers) + "-" +
                                             std::to_string(server) + "-" + std::to_string(run);
                    scores::NewRun entry{"bench-shared-" + name,
                                         "tamborel replay 1\n",
                                         "2025-01-31T18:04:05Z",
                                         "2025-01-31",
                                         0,
                                         600,
                                         {}};
                    // At most 59 * 53 + 3 * 17 = 3178, so 99999 - score below keeps five digits,
                    // and a higher score gives a smaller number.
                    const long long score = (run * 53 + server * 17) % 5000;
                    entry.Entries.push_back({std::to_string(99999 - score) + "Shared", score,
                                             "Shared", 3, "bench-shared-game-" + name});
                    scores::enterRun(*db, entry);
                }
            });
        // All threads must be done before the clock is read and before their problems are looked
        // at.
        for (std::thread& thread : entering)
            thread.join();
        const double seconds = secondsSince(start);
        for (const std::string& problem : problems)
            if (!problem.empty())
                std::printf("  %d servers: %s\n", servers, problem.c_str());
        // One line to a run makes runs and entries the same count: four servers enter 240, which
        // in 2 s is 120 a second. The time includes opening the connections.
        std::printf("  %d server%s entering at once: %.0f entries committed a second\n", servers,
                    servers == 1 ? "" : "s", servers * RunsEach / seconds);
    }
}

// Fills one database, then times queries and entries on it. The size callback is called after the
// fill, so it can report on the full table; a database that does not open is reported and skipped.
void tableFigures(const std::string& kind, const std::string& where, long long entries,
                  const std::function<std::string()>& size) {
    std::string problem;
    std::unique_ptr<scores::Database> db = scores::openDatabase(where, problem);
    if (!db) {
        std::printf("%s: not measured: %s\n", kind.c_str(), problem.c_str());
        return;
    }
    scores::migrate(*db);
    const auto start = Clock::now();
    fill(*db, entries);
    std::printf("%s: %lld entries filled in %.1f s%s\n", kind.c_str(), entries, secondsSince(start),
                size().c_str());
    // Both queries are timed before the new entries go in, so they see the table as filled.
    const Spread all = timed(200, [&](int) { scores::topOfBoard(*db, {}); });
    const Spread day = timed(200, [&](int) {
        scores::topOfBoard(*db, {"2025-01-31", false, 100});
    });
    const Spread enter = timed(200, [&](int run) {
        scores::NewRun entry{"bench-new-" + std::to_string(run),
                             "tamborel replay 1\n",
                             "2025-01-31T18:04:05Z",
                             "2025-01-31",
                             0,
                             600,
                             {}};
        // Steps of 37 spread the new scores over the board and wrap at 5000: run 136 gives 5032,
        // so 32.
        const long long score = (run * 37) % 5000;
        entry.Entries.push_back({std::to_string(99999 - score) + "New", score, "New", 3,
                                 "bench-new-game-" + std::to_string(run)});
        scores::enterRun(*db, entry);
    });
    std::printf("  top 100 of all time:   median %.2f ms, p95 %.2f ms\n", all.Median, all.P95);
    std::printf("  top 100 of the day:    median %.2f ms, p95 %.2f ms\n", day.Median, day.P95);
    std::printf("  an entry and its ranks, committed: median %.2f ms, p95 %.2f ms\n", enter.Median,
                enter.P95);
    sharedFigures(where);
}

// A PostgreSQL server of its own in `directory`, as an ordinary user; its URL, or nothing.
std::string startPostgres(const std::filesystem::path& directory, std::string& programs) {
    std::error_code error;
    // With the error code, a missing directory gives an empty loop instead of an exception. If
    // several versions are installed, the last one listed is used.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
        if (std::filesystem::exists(entry.path() / "bin/initdb"))
            programs = (entry.path() / "bin").string();
    if (programs.empty())
        return {};
    // initdb and pg_ctl refuse to run as root, so root hands them to nobody; other users run them
    // directly.
    const std::string as = ::geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup "
                                              "--clear-groups "
                                            : "";
    const std::string dir = directory.string();
    // From 20000 to 39999 by process id, so two benches at once seldom meet: id 45123 gives 25123.
    const int port = 20000 + static_cast<int>(::getpid() % 20000);
    // The chown ends in a semicolon, so its failure does not stop the rest, while && starts the
    // server only after initdb succeeds. The -w makes pg_ctl wait until the server is up, so the
    // URL can be used at once.
    if (std::system(("chown nobody:nogroup '" + dir + "' 2>/dev/null; " + as + programs +
                     "/initdb -D '" + dir +
                     "/data' -U bench -A trust --no-sync --no-instructions "
                     ">/dev/null 2>&1 && " +
                     as + programs + "/pg_ctl -D '" + dir + "/data' -l '" + dir +
                     "/log' -w -o \"-k '" + dir + "' -c listen_addresses=127.0.0.1 -p " +
                     std::to_string(port) + "\" start >/dev/null 2>&1")
                        .c_str()) != 0)
        return {};
    return "postgresql://bench@127.0.0.1:" + std::to_string(port) + "/postgres";
}

} // namespace

int main(int argc, char** argv) {
    const long long entries = argc > 1 ? std::atoll(argv[1]) : 1000000;
    // mkdtemp writes the real name over the six X's in this string, so the path is built from it
    // only afterwards.
    std::string name = (std::filesystem::temp_directory_path() / "tamborel-bench-XXXXXX").string();
    if (!::mkdtemp(name.data()))
        return 1;
    const std::filesystem::path directory = name;
    std::error_code ignoredError;
    const std::string sqlite = (directory / "scores.sqlite").string();
    {
        // The block closes this connection before tableFigures opens its own on the same file.
        std::string problem;
        std::unique_ptr<scores::Database> db = scores::openDatabase(sqlite, problem);
        if (db)
            scores::migrate(*db);
        playbackFigures(db);
    }
    tableFigures("SQLite (" + directory.string() + ")", sqlite, entries, [&] {
        std::error_code error;
        // Shifting by 20 turns bytes into MiB: 104857600 bytes are 100 MiB, or 104 bytes an entry
        // for a million entries.
        const auto bytes = std::filesystem::file_size(sqlite, error);
        return error ? std::string()
                     : ", " + std::to_string(bytes >> 20) + " MiB, " +
                           std::to_string(bytes / std::uintmax_t(entries)) + " bytes an entry";
    });
    std::string programs;
    std::filesystem::create_directory(directory / "postgres", ignoredError);
    // mkdtemp leaves the directory to its owner alone. Others get the right to pass through,
    // without listing it, so that a server running as nobody can reach its own directory inside.
    std::filesystem::permissions(
        directory, std::filesystem::perms::owner_all | std::filesystem::perms::others_exec,
        ignoredError);
    const std::string postgres = startPostgres(directory / "postgres", programs);
    if (postgres.empty())
        std::printf("PostgreSQL: not measured (not installed, or it did not start)\n");
    else
        tableFigures("PostgreSQL", postgres, entries, [] { return std::string(); });
    if (!postgres.empty()) {
        const std::string as = ::geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup "
                                                  "--clear-groups "
                                                : "";
        // The server is stopped, and waited for, before its files are removed below. It needs the
        // same change of user as the start.
        std::system((as + programs + "/pg_ctl -D '" + (directory / "postgres/data").string() +
                     "' -m fast -w stop >/dev/null 2>&1")
                        .c_str());
    }
    std::filesystem::remove_all(directory, ignoredError);
    return 0;
}
