/*
 * Carries a replay between memory and the desktop's files. A recording starts with the bytes of
 * two game files, a save writes the run's text while it holds a lock on the path, and a load tests
 * kind and size before the text is parsed. PlaybackDirectory turns the recorded bytes back into
 * files for as long as it lives.
 */
#include "around/replay/replay_files.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/file_bytes.hpp"
#include "platform/files/file_lock.hpp"
#include "platform/files/safe_write.hpp"
#include "platform/files/whole_file.hpp"

namespace {

constexpr const char* ScoreName = "score.txt";
constexpr const char* KeyName = "TAMBOREL.CFG";

} // namespace

std::string_view gameVersion() {
    return TAMBOREL_VERSION;
}

RecordingStart startRecording(const std::filesystem::path& directory) {
    RecordingStart start;
    start.Run.GameVersion = gameVersion();
    for (const auto& [name, file] :
         {std::pair{ScoreName, &start.Run.ScoreBytes}, std::pair{KeyName, &start.Run.KeyBytes}})
        if (!takeWholeFile(directory / name, MostFileBytes, *file)) {
            start.Error = std::string(name) + " cannot be read whole, so a replay would not play "
                                              "back as the game went";
            return start;
        }
    return start;
}

std::string saveReplay(const std::filesystem::path& path, const Replay& run) {
    FileLock lock;
    if (!lockFile(lock, path, ""))
        return "could not save the replay in " + path.string() + ": " + std::strerror(errno);
    const bool saved = replaceFile(path, replayText(run), lock);
    if (!saved)
        unmakeFile(lock);
    unlockFile(lock);
    return saved ? std::string() : "could not save the replay in " + path.string();
}

ReplayReading loadReplay(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {{}, "there is no replay file " + path.string()};
    // On an error file_size returns the largest value of its type, so a size that cannot be read
    // is refused as well.
    if (std::filesystem::file_size(path, error) > MostReplayBytes || error)
        return {{}, "the file is larger than a replay can be"};
    std::string text;
    if (!readWholeFile(path, MostReplayBytes, text))
        return {{}, "the file cannot be read"};
    return readReplayText(text, gameVersion());
}

PlaybackDirectory::PlaybackDirectory(const Replay& run) {
    std::error_code error;
    // mkdtemp writes the name it chose over the six X's, so the path has to be a string that can
    // be changed in place.
    std::string name = (std::filesystem::temp_directory_path(error) / "tamborel-replay-XXXXXX");
    if (error || !mkdtemp(name.data()))
        return;
    Path = name;
    if (!writeWholeFile(Path / ScoreName, run.ScoreBytes) ||
        !writeWholeFile(Path / KeyName, run.KeyBytes)) {
        // A half-filled directory goes at once, and the emptied Path tells both the caller and the
        // destructor that there is none.
        std::filesystem::remove_all(Path, error);
        Path.clear();
    }
}

PlaybackDirectory::~PlaybackDirectory() {
    std::error_code ignored;
    if (!Path.empty())
        std::filesystem::remove_all(Path, ignored);
}
