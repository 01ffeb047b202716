// A whole-program run on the headless host from fixed seeds, built natively and for node: every
// build must print the same summary, the same hash of the screen at every frame, and leave the
// same file bytes with the same mode. The run is recorded, and its replay played back must show
// the same screens at every frame.
//   scripted_run <directory>   plays with score.txt and TAMBOREL.CFG in that directory (made
//                              when missing), then prints the summary and both files; the
//                              replay is left there as scripted.replay
//   scripted_run --play <replay>   plays a replay back and prints the hash of its screens
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "around/replay/playback_host.hpp"
#include "around/replay/recording_host.hpp"
#include "around/replay/replay_files.hpp"
#include "flow/start_up.hpp"
#include "support/page_marks.hpp"
#include "support/test_support.hpp"

namespace {

// One thing the player does: wait for a page, then type.
struct Step {
    const char* Name;
    std::function<bool(const Screen&)> Shows;
    std::vector<std::string> Keys;
};

std::vector<Step> journey(std::vector<float>& scores, const Game& game) {
    const auto namePrompt = [&scores, &game](const Screen& s) {
        const bool shown = pageReady(s, Page::NamePrompt);
        if (shown)
            scores.push_back(game.Score);
        return shown;
    };
    std::vector<std::string> fasterAndGo(35, "m");
    fasterAndGo.push_back("\r");
    return {
        {"the title", ready(Page::Title), {"\r"}},
        {"the menu", ready(Page::MainMenu), {"2"}},
        {"the custom input area", ready(Page::CustomArea), {"s"}},
        {"the saved page", ready(Page::Saved), {"\r"}},
        {"the custom input area again", ready(Page::CustomArea), {"x"}},
        {"the menu again", ready(Page::MainMenu), {"3"}},
        {"the first difficulty screen", ready(Page::Difficulty), {"m", "m", "m", "\r"}},
        {"the first speed screen", ready(Page::Speed), fasterAndGo},
        {"the first name prompt", namePrompt, {"A", "n", "n", "\r"}},
        {"the first play-again prompt", ready(Page::TopScores), {"y"}},
        {"the second difficulty screen", ready(Page::Difficulty), {"\r"}},
        {"the second speed screen", ready(Page::Speed), {"\r"}},
        {"the second game",
         [](const Screen& s) { return pageReady(s, Page::Play) && rowHas(s, 22, "sp= 100"); },
         {"t", "t", "c", "i", "n", "q"}},
        {"the second name prompt", namePrompt, {"B", "o", "b", "\r"}},
        {"the second play-again prompt", ready(Page::TopScores), {"n"}},
    };
}

// A file's mode and bytes, printed so that two runs compare as text.
void printFile(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        std::printf("%s: missing\n", path.filename().c_str());
        return;
    }
    std::printf("%s: mode %o, bytes", path.filename().c_str(), unsigned(status.st_mode & 07777));
    for (const char c : readBytes(path))
        std::printf(" %02x", unsigned(static_cast<unsigned char>(c)));
    std::printf("\n");
}

} // namespace

// The screens of the run: every frame at which the screen changed, by its number, and the
// screen's pixels then, folded into one hash.
struct ScreenHash {
    std::uint64_t Value = 14695981039346656037ull;
    long Frames = 0;        // frames so far
    long ChangedFrames = 0; // of them, those with a changed screen
};

void fold(std::uint64_t& hash, std::uint64_t word) {
    hash = (hash ^ word) * 1099511628211ull;
}

void hashFrame(ScreenHash& hash, const Screen& screen) {
    ++hash.Frames;
    if (!screen.Changed)
        return;
    ++hash.ChangedFrames;
    fold(hash.Value, std::uint64_t(hash.Frames));
    fold(hash.Value, std::uint64_t(screen.Width) << 32 | std::uint64_t(screen.Height));
    const std::size_t words = screen.Pixels.size() / 8;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t word = 0;
        std::memcpy(&word, screen.Pixels.data() + 8 * i, 8);
        fold(hash.Value, word);
    }
}

void printScreens(const char* what, const ScreenHash& hash) {
    std::printf("%s: %ld frames, %ld changed, hash %016llx\n", what, hash.Frames,
                hash.ChangedFrames, static_cast<unsigned long long>(hash.Value));
}

// Plays `run` back on the headless host, on copies of its files, hashing its screens.
ScreenHash playBack(const Replay& run) {
    ScreenHash screens;
    const PlaybackDirectory files(run);
    HeadlessHost inner;
    inner.OnFrame = [&screens](HeadlessHost&, const Screen& screen, std::deque<std::string>&,
                               double) { hashFrame(screens, screen); };
    PlaybackHost host(inner, run);
    Game game{host};
    game.File.Directory = files.Path;
    try {
        runProgram(game);
    } catch (const QuitRequested&) {
    }
    return screens;
}

int playFile(const char* path) {
    const ReplayReading reading = loadReplay(path);
    if (!reading.Error.empty()) {
        std::printf("cannot play %s: %s\n", path, reading.Error.c_str());
        return 1;
    }
    printScreens("playback", playBack(reading.Run));
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--play") == 0)
        return playFile(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: scripted_run <directory> | --play <replay>\n");
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    TestGame t;
    RecordingStart start = startRecording(argv[1]);
    RecordingHost recording(t.host);
    recording.Run = std::move(start.Run);
    Game game{recording};
    game.File.Directory = argv[1];
    t.host.StartOfDay = 10 * 3600 + 17 * 60 + 5.25; // the seed of the run
    t.host.StopAt = 1800;
    std::vector<float> scores;
    const std::vector<Step> steps = journey(scores, game);
    std::size_t next = 0;
    ScreenHash screens;
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                         double) {
        hashFrame(screens, screen);
        if (next >= steps.size() || !steps[next].Shows(screen))
            return;
        for (const std::string& key : steps[next].Keys)
            keys.push_back(key);
        ++next;
    };
    try {
        runProgram(game);
    } catch (const QuitRequested&) {
        std::printf("stopped at %.0f s of game time while waiting for %s\n", game.Time.Seconds,
                    next < steps.size() ? steps[next].Name : "the end");
        return 1;
    }
    std::printf("ended after %.6f s of game time; scores", game.Time.Seconds);
    for (const float score : scores)
        std::printf(" %.0f", score);
    std::printf("\n");
    printScreens("screens", screens);
    for (const char* name : {"score.txt", "TAMBOREL.CFG"})
        printFile(game.File.Directory / name);
    const std::string saved =
        saveReplay(std::filesystem::path(argv[1]) / "scripted.replay", recording.Run);
    const ScreenHash played = playBack(recording.Run);
    printScreens("playback", played);
    const bool same = played.Value == screens.Value && played.Frames == screens.Frames;
    if (!saved.empty() || !same)
        std::printf("%s\n", saved.empty() ? "the playback differs from the run" : saved.c_str());
    return next == steps.size() && saved.empty() && same ? 0 : 1;
}
