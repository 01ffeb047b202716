#pragma once
// The replay and the desktop's files: the two files at the start, the replay file itself, and
// the private directory a playback runs in.
#include <filesystem>
#include <string>

#include "around/replay/replay.hpp"
#include "around/replay/replay_text.hpp"

// The version of the game, as a replay names it.
std::string_view gameVersion();

struct RecordingStart {
    Replay Run;        // the version and the two files, no frames yet
    std::string Error; // one line when a file is there but cannot be read whole
};
// What a recording starts from: the game's two files as they are in `directory`.
RecordingStart startRecording(const std::filesystem::path& directory);

// Writes the replay in the place of `path` without ever leaving it half-written; the empty text
// when it was saved, else one line saying why not.
std::string saveReplay(const std::filesystem::path& path, const Replay& run);

// Reads and checks a replay file of at most MostReplayBytes.
ReplayReading loadReplay(const std::filesystem::path& path);

// A directory of its own holding copies of a replay's two files, removed with it.
struct PlaybackDirectory {
    explicit PlaybackDirectory(const Replay& run); // Path stays empty when none could be made
    ~PlaybackDirectory();
    PlaybackDirectory(const PlaybackDirectory&) = delete;
    PlaybackDirectory& operator=(const PlaybackDirectory&) = delete;

    std::filesystem::path Path;
};
