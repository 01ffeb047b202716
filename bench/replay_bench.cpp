// Replays on the headless host. Without arguments: the size of the replay of a ten-minute
// game with a player pressing a key every 40 frames, and how fast it plays back. With a replay
// file: plays it back and prints how far it went, the columns removed (at least), the text rows of
// its last screen that was not blank and the score file it left, for the window tests to compare
// with the window's run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "around/replay/playback_host.hpp"
#include "around/replay/recording_host.hpp"
#include "around/replay/replay_files.hpp"
#include "flow/start_up.hpp"
#include "hosts/headless/headless_host.hpp"
#include "platform/screen/font.hpp"
#include "rules/game.hpp"

namespace {

constexpr double GameMinutes = 10;

bool cellShows(const Screen& screen, int row, int column, char c) {
    const Glyph& glyph = glyphFor(c);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool lit =
                screen.Pixels[std::size_t((row * 8 + y) * screen.Width + column * 8 + x)];
            if (lit != bool(glyph[std::size_t(y)] & (0x80 >> x)))
                return false;
        }
    return true;
}

// Text row `row` (from 1) of a 320x200 screen; a cell that is no character reads as '?'.
std::string textRow(const Screen& screen, int row) {
    std::string text;
    for (int column = 0; column < 40; ++column) {
        char found = '?';
        for (int c = 32; c <= 126 && found == '?'; ++c)
            if (cellShows(screen, row - 1, column, char(c)))
                found = char(c);
        text += found;
    }
    return text;
}

bool rowHas(const Screen& screen, int row, const char* text) {
    return screen.Mode == ScreenMode::GraphicsMode &&
           textRow(screen, row).find(text) != std::string::npos;
}

// Goes through the pages to a game at the slowest speed, moves a piece every 40 frames, and
// at each game over types a name and plays again.
void play(const Screen& screen, std::deque<std::string>& keys, long frame) {
    static const char* const Moves[] = {"t", "v", "r", "i", "m", "u", "t", "i"};
    if (frame % 40 != 0)
        return;
    if (rowHas(screen, 22, "sp="))
        keys.emplace_back(Moves[frame / 40 % 8]);
    else if (screen.Mode == ScreenMode::TextPageMode)
        keys.emplace_back("\r");
    else if (rowHas(screen, 1, "Enter your name:?"))
        for (const char* key : {"B", "o", "t", "\r"})
            keys.emplace_back(key);
    else if (rowHas(screen, 7, "Play again?"))
        keys.emplace_back("y");
    else if (rowHas(screen, 9, "3 to play"))
        keys.emplace_back("3");
    else
        keys.emplace_back("\r"); // the title, the difficulty and the speed pages
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Playback {
    long long Frames = 0;
    int Columns = 0;
    bool Ended = false;
    std::string LastRows;
    std::string Scores;
    double Seconds = 0;
};

bool blank(const Screen& screen) {
    for (const std::uint8_t pixel : screen.Pixels)
        if (pixel != 0)
            return false;
    return true;
}

// The filled cells of the playfield's rows 5 to 19; -1 when the grey border rows 4 and 20 are not
// both drawn across.
int fieldCells(const Screen& screen) {
    const auto centre = [&](int column, int row) {
        return screen.Pixels[std::size_t((8 * row + 4) * screen.Width + 8 * column + 4)];
    };
    if (screen.Mode != ScreenMode::GraphicsMode || screen.Width != 320)
        return -1;
    int filled = 0;
    for (int column = 0; column < 40; ++column) {
        if (centre(column, 4) != 7 || centre(column, 20) != 7)
            return -1;
        for (int row = 5; row <= 19; ++row)
            filled += centre(column, row) != 0 ? 1 : 0;
    }
    return filled;
}

// From one frame to the next, without a column removed, the field loses at most the two pieces
// in play (erased while the walls are scanned, at most five cells each); a column removed takes
// fifteen cells at once. A lower bound: a column whose frame also drew the next piece may be
// missed.
int columnsGone(int before, int after) {
    constexpr int MostWithoutColumn = 10;
    constexpr int ColumnCells = 15;
    if (before < 0 || after < 0 || before - after <= MostWithoutColumn)
        return 0;
    return (before - after - MostWithoutColumn + ColumnCells - 1) / ColumnCells;
}

// At level 0 a removed column scores one point, a landing none and a crossing takes points
// away: a rise of the score between two frames is at least that many columns.
int columnsScored(const Game& game, float scoreBefore) {
    return game.Level == 0 && game.Score > scoreBefore ? static_cast<int>(game.Score - scoreBefore)
                                                       : 0;
}

// With `lastDrawn`, keeps there the last screen of the playback that was not blank.
Playback playBack(const Replay& run, Screen* lastDrawn = nullptr) {
    Playback result;
    const PlaybackDirectory files(run);
    HeadlessHost inner;
    PlaybackHost host(inner, run);
    Game game{host};
    game.File.Directory = files.Path;
    int cellsBefore = -1;
    float scoreBefore = 0;
    if (lastDrawn)
        inner.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>&, double) {
            const int cells = fieldCells(screen);
            // Both are at least the columns removed since the last frame.
            const int scored = cells < 0 ? 0 : columnsScored(game, scoreBefore);
            result.Columns += std::max(columnsGone(cellsBefore, cells), scored);
            cellsBefore = cells;
            scoreBefore = game.Score;
            if (screen.Changed && !blank(screen))
                *lastDrawn = screen;
        };
    const auto start = std::chrono::steady_clock::now();
    try {
        runProgram(game);
    } catch (const QuitRequested&) {
    }
    result.Seconds = secondsSince(start);
    result.Frames = host.Frames;
    result.Ended = host.Ended || host.Frames == run.Frames;
    if (lastDrawn && lastDrawn->Mode == ScreenMode::GraphicsMode)
        for (int row = 1; row <= 25; ++row)
            result.LastRows +=
                "row " + std::to_string(row) + ": " + textRow(*lastDrawn, row) + "\n";
    FILE* scores = std::fopen((files.Path / "score.txt").c_str(), "rb");
    for (int c; scores && (c = std::fgetc(scores)) != EOF;) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", c);
        result.Scores += hex;
    }
    if (scores)
        std::fclose(scores);
    return result;
}

int playFile(const char* path) {
    const ReplayReading reading = loadReplay(path);
    if (!reading.Error.empty()) {
        std::fprintf(stderr, "replay_bench: %s: %s\n", path, reading.Error.c_str());
        return 1;
    }
    Screen lastDrawn;
    const Playback result = playBack(reading.Run, &lastDrawn);
    std::printf("frames %lld of %lld%s\ncolumns %d\n%sscores %s\n", result.Frames,
                reading.Run.Frames, result.Ended ? ", the end" : "", result.Columns,
                result.LastRows.c_str(), result.Scores.c_str());
    return 0;
}

int bench() {
    HeadlessHost inner;
    inner.StartOfDay = 15 * 3600 + 0.5;
    inner.StopAt = GameMinutes * 60;
    RecordingHost host(inner);
    host.Run.GameVersion = gameVersion();
    long frame = 0;
    inner.OnFrame = [&frame](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                             double) { play(screen, keys, ++frame); };
    {
        const PlaybackDirectory files(host.Run); // an empty directory of its own
        Game game{host};
        game.File.Directory = files.Path;
        try {
            runProgram(game);
        } catch (const QuitRequested&) {
        }
    }
    const std::string text = replayText(host.Run);
    const Playback result = playBack(host.Run);
    std::printf("replay of a %.0f-minute game: %zu bytes, %zu keys, %.0f bytes a minute\n",
                GameMinutes, text.size(), host.Run.Keys.size(), double(text.size()) / GameMinutes);
    std::printf("playback on the headless host: %lld frames in %.2f s, %.0f times real time%s\n",
                result.Frames, result.Seconds, GameMinutes * 60 / result.Seconds,
                result.Ended ? "" : " (did not reach the end)");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return argc > 1 ? playFile(argv[1]) : bench();
}
