/*
 * Gathers the score and key files a run starts from, writes and reads replays, and lays the same
 * files out again for playing back. A file that was absent is kept as an empty optional and stays
 * absent in the playback directory, which differs from a file of no bytes. Failures come back as
 * text or as an empty Path, not as exceptions thrown here.
 */
#include "hosts/replay/replay_files.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/files/file_bytes.hpp"
#include "platform/files/file_lock.hpp"
#include "platform/files/safe_write.hpp"

namespace {

constexpr const char* ScoreName = "score.txt";
constexpr const char* KeyName = "TAMBOREL.CFG";

// All of a regular file's bytes, at most `most`; false when it cannot be read whole.
bool readWhole(const std::filesystem::path& path, std::size_t most, std::string& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // The size on disk is compared with the bytes read afterwards, so a file that grew or shrank
    // in between is refused.
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A read error ends the iteration early as well as the end of the file.
    return !in.bad() && bytes.size() <= most &&
           std::filesystem::file_size(path, error) == bytes.size() && !error;
}

// True with `file` left empty means there is no such file. The link itself is looked at, not its
// target, so a dangling link counts as present and then fails in readWhole.
bool takeFile(const std::filesystem::path& path, std::optional<std::string>& file) {
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() ==
        std::filesystem::file_type::not_found)
        return true;
    std::string bytes;
    if (!readWhole(path, MostFileBytes, bytes))
        return false;
    file = std::move(bytes);
    return true;
}

bool writeCopy(const std::filesystem::path& path, const std::optional<std::string>& bytes) {
    if (!bytes)
        return true;
    std::ofstream out(path, std::ios::binary);
    out << *bytes;
    // Closed before the result is tested, because buffered bytes may fail to be written only now.
    out.close();
    return static_cast<bool>(out);
}

} // namespace

std::string_view gameVersion() {
    return TAMBOREL_VERSION;
}

// Stops at the first file that fails; the run is then only partly filled, so Error has to be
// checked before it is used.
RecordingStart startRecording(const std::filesystem::path& directory) {
    RecordingStart start;
    start.Run.GameVersion = gameVersion();
    for (const auto& [name, file] :
         {std::pair{ScoreName, &start.Run.ScoreBytes}, std::pair{KeyName, &start.Run.KeyBytes}})
        if (!takeFile(directory / name, *file)) {
            start.Error = std::string(name) + " cannot be read whole, so a replay would not play "
                                              "back as the game went";
            return start;
        }
    return start;
}

std::string saveReplay(const std::filesystem::path& path, const Replay& run) {
    FileLock lock;
    // errno is read straight after the failed lock, before another call can change it.
    if (!lockFile(lock, path, ""))
        return "could not save the replay in " + path.string() + ": " + std::strerror(errno);
    const bool saved = replaceFile(path, replayText(run), lock);
    // Done while the lock is still held, and only when the replacement failed.
    if (!saved)
        unmakeFile(lock);
    unlockFile(lock);
    return saved ? std::string() : "could not save the replay in " + path.string();
}

ReplayReading loadReplay(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {{}, "there is no replay file " + path.string()};
    // Checked before reading, so an oversized file is never loaded into memory.
    if (std::filesystem::file_size(path, error) > MostReplayBytes || error)
        return {{}, "the file is larger than a replay can be"};
    std::string text;
    if (!readWhole(path, MostReplayBytes, text))
        return {{}, "the file cannot be read"};
    return readReplayText(text, gameVersion());
}

PlaybackDirectory::PlaybackDirectory(const Replay& run) {
    std::error_code error;
    // mkdtemp replaces the six X's in this string, so `name` holds the real path afterwards. When
    // the temporary directory is unknown, the test below stops before mkdtemp is called.
    std::string name = (std::filesystem::temp_directory_path(error) / "tamborel-replay-XXXXXX");
    if (error || !mkdtemp(name.data()))
        return;
    // Path is set only once the directory exists, so an empty Path means there is nothing to play
    // from or remove.
    Path = name;
    if (!writeCopy(Path / ScoreName, run.ScoreBytes) || !writeCopy(Path / KeyName, run.KeyBytes)) {
        std::filesystem::remove_all(Path, error);
        Path.clear();
    }
}

PlaybackDirectory::~PlaybackDirectory() {
    std::error_code ignored;
    if (!Path.empty())
        std::filesystem::remove_all(Path, ignored);
}
