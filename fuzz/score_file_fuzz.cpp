// The score file path: any bytes as score.txt, then the end of a game on the headless host with a
// name typed. The file written back holds every line read and the new one, sorted, each ended
// by CR LF, with one 0x1A at the end; the page shows 1 to 10 entries and leaves the text
// position under them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz_support.hpp"
#include "hosts/headless/headless_host.hpp"
#include "pages/high_scores.hpp"
#include "records/score_file.hpp"
#include "rules/game.hpp"
#include "support/file_checks.hpp"

namespace {

using namespace fuzz_support;

struct Typist {
    const char* Typed;  // the keys of the name prompt, Enter last
    const char* Stored; // the name as the file holds it
};

constexpr Typist Typists[] = {
    {"Ann\r", "Ann"},
    {"\r", ""},
    {"Bartholomew Longname\r", "Bartholomew Long"},
    {"\"a, b\"\r", "a, b"},
    {"x, y\rZed\r", "Zed"}, // asked again after the comma
};

std::string codeOf(long score) {
    char code[8];
    std::snprintf(code, sizeof code, "%05ld", 99999 - std::min(score, 99999L));
    return code;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& dir = scratchDirectory();
    writeBytes(dir / ScoreFileName, bytes);

    // The score and the name follow from the input, so that each input is one game.
    const long score = static_cast<long>((size * 7919) % 100001);
    const Typist& player = Typists[size % std::size(Typists)];

    HeadlessHost host;
    host.StopAt = 60; // the name prompt never waits for a key that does not come
    Game game{host};
    game.File.Directory = dir;
    game.Generator.seed(1);
    game.Score = static_cast<float>(score);
    for (const char* c = player.Typed; *c; ++c)
        game.Keys.emplace_back(1, *c);
    try {
        runHighScores(game);
    } catch (const QuitRequested&) {
        fault("the name prompt did not end");
    }

    const std::string written = readBytes(dir / ScoreFileName);
    const std::string fault = file_checks::scoreFileFault(written);
    expect(fault.empty(), "the written score file " + fault);
    std::vector<std::string> expected = file_checks::scoreLinesAsRead(bytes);
    expected.push_back(codeOf(score) + player.Stored);
    std::sort(expected.begin(), expected.end());
    expect(file_checks::writtenLines(written) == expected,
           "the written lines are not the lines read and the new one");

    const int shown = game.Pages.ScoreRowsShown;
    expect(shown >= 1 && shown <= 10, "the page shows " + std::to_string(shown) + " entries");
    expect(game.TheScreen.TextRow == 4 + shown && game.TheScreen.TextColumn == 1,
           "the text position is not under the last entry");
    expect(game.Keys.empty(), "keys of the name are left over");
    expectOnly(dir, ScoreFileName);
    return 0;
}
