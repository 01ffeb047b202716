// The replay reader: any bytes as a replay file. Reading never stops, and either refuses with one
// line or gives a run that writes as a replay reading back the same, which a playback's private
// directory takes and gives back.
#include <cstddef>
#include <cstdint>

#include "around/replay/replay_files.hpp"
#include "around/replay/replay_text.hpp"
#include "fuzz_support.hpp"

namespace {

using namespace fuzz_support;

constexpr const char* FileName = "run.replay";

void expectRoundTrip(const Replay& run) {
    const std::string text = replayText(run);
    const ReplayReading again = readReplayText(text, run.GameVersion);
    expect(again.Error.empty(), "a written replay is refused: " + again.Error);
    expect(replayText(again.Run) == text, "a written replay reads back changed");
    expect(run.Keys.empty() || run.Keys.back().Frame < run.Frames, "a key after the end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& dir = scratchDirectory();
    writeBytes(dir / FileName, bytes);

    const ReplayReading read = loadReplay(dir / FileName);
    expect(readBytes(dir / FileName) == bytes, "reading changed the file");
    const ReplayReading inMemory = readReplayText(bytes, gameVersion());
    expect(read.Error == inMemory.Error, "the file and its bytes read differently");
    if (!read.Error.empty()) {
        expect(read.Error.find('\n') == std::string::npos, "a refusal of more than one line");
    } else {
        expectRoundTrip(read.Run);
        const PlaybackDirectory copies(read.Run);
        expect(!copies.Path.empty(), "no private directory for the playback");
        if (read.Run.ScoreBytes)
            expect(readBytes(copies.Path / "score.txt") == *read.Run.ScoreBytes,
                   "the copy of score.txt differs");
    }
    expectOnly(dir, FileName);
    return 0;
}
