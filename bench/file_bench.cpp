// The game's files at their largest: the end of a game with a 16 MiB score file (ordinary lines,
// and nothing but line ends), the same under a memory limit and past the size limit, and loading
// a 3 GB sparse keyboard file. Each case runs in a child of its own, so that its peak memory is
// its own. Run it and read it; it asserts nothing.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hosts/headless/headless_host.hpp"
#include "pages/high_scores.hpp"
#include "records/key_file.hpp"
#include "records/score_file.hpp"
#include "rules/game.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t SixteenMiB = std::size_t{16} << 20;

// `line` repeated to `size` bytes, written a piece at a time.
void writeRepeated(const fs::path& path, const std::string& line, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    std::string piece;
    while (piece.size() < (std::size_t{1} << 20))
        piece += line;
    for (std::size_t written = 0; written < size;) {
        const std::size_t n = std::min(piece.size(), size - written);
        out.write(piece.data(), static_cast<std::streamsize>(n));
        written += n;
    }
}

struct Outcome {
    double Seconds = 0; // wall time of the work, in the child
    double PeakMiB = 0; // the child's peak resident memory
    bool Calm = false;  // the child ended by itself, with status 0
};

// Runs `work` in a child, limited to `limitMiB` of address space when that is not 0.
Outcome inChild(const std::function<void()>& work, std::size_t limitMiB = 0) {
    int times[2];
    if (::pipe(times) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (limitMiB) {
            const rlimit limit{limitMiB << 20, limitMiB << 20};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        const auto start = std::chrono::steady_clock::now();
        work();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        (void)!::write(times[1], &seconds, sizeof seconds);
        ::_exit(0);
    }
    ::close(times[1]);
    Outcome outcome;
    if (::read(times[0], &outcome.Seconds, sizeof outcome.Seconds) != sizeof outcome.Seconds)
        outcome.Seconds = -1;
    ::close(times[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    outcome.PeakMiB = static_cast<double>(usage.ru_maxrss) / 1024;
    outcome.Calm = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

void endOfGame(const fs::path& dir) {
    HeadlessHost host;
    Game game{host};
    game.File.Directory = dir;
    host.type(0.1, "Name\r");
    game.Score = 120;
    runHighScores(game);
}

void report(const char* what, const Outcome& o, double targetSeconds, double targetMiB) {
    const bool met = o.Calm && o.Seconds < targetSeconds && o.PeakMiB < targetMiB;
    std::printf("%-46s %6.3f s %7.1f MiB  (target: under %g s and %g MiB)%s\n", what, o.Seconds,
                o.PeakMiB, targetSeconds, targetMiB, met ? "" : "   MISSED");
}

void reportCalm(const char* what, const Outcome& o, bool unchanged) {
    std::printf("%-46s %s, file %s%s\n", what, o.Calm ? "ended calmly" : "ABORTED",
                unchanged ? "as it was" : "with the new line", o.Calm ? "" : "   MISSED");
}

} // namespace

int main() {
    const fs::path dir =
        fs::temp_directory_path() / ("tamborel-file-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path scores = dir / ScoreFileName;

    writeRepeated(scores, "99879Somebody\r\n", SixteenMiB);
    report("end of game, 16 MiB of ordinary lines", inChild([&] { endOfGame(dir); }), 1, 64);
    writeRepeated(scores, "\r\n", SixteenMiB);
    report("end of game, 16 MiB of CR LF only", inChild([&] { endOfGame(dir); }), 2, 256);
    writeRepeated(scores, "\n", SixteenMiB);
    report("end of game, 16 MiB of LF only", inChild([&] { endOfGame(dir); }), 2, 256);
    writeRepeated(scores, "a\n", SixteenMiB);
    report("end of game, 16 MiB of one-letter lines", inChild([&] { endOfGame(dir); }), 2, 256);

    for (const std::size_t limitMiB : {256, 64}) {
        writeRepeated(scores, "\n", SixteenMiB);
        const std::string what =
            "16 MiB of LF only, " + std::to_string(limitMiB) + " MiB address space";
        const Outcome o = inChild([&] { endOfGame(dir); }, limitMiB);
        reportCalm(what.c_str(), o, fs::file_size(scores) == SixteenMiB);
    }
    writeRepeated(scores, "\n", std::size_t{50} << 20);
    reportCalm("50 MB of LF only (past the limit), 64 MiB", inChild([&] { endOfGame(dir); }, 64),
               fs::file_size(scores) == std::size_t{50} << 20);

    writeRepeated(dir / KeyboardFileName, "b\r\n", 42);
    fs::resize_file(dir / KeyboardFileName, std::uintmax_t{3} << 30);
    const Outcome keys = inChild([&] {
        TextFiles file;
        file.Directory = dir;
        if (!readKeyboardFile(file))
            ::_exit(1);
    });
    report("load of a 3 GB sparse keyboard file", keys, 0.01, 64);

    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
