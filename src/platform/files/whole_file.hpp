#pragma once
// A file's bytes exactly as they are, end mark and all: what a replay or the other player of a
// network game takes of the game's two files at the start, and puts in a private directory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// All of a regular file's bytes, at most `most`; false when it cannot be read whole.
bool readWholeFile(const std::filesystem::path& path, std::size_t most, std::string& bytes);
// As readWholeFile, and true with no value when nothing is at `path`.
bool takeWholeFile(const std::filesystem::path& path, std::size_t most,
                   std::optional<std::string>& file);
// Writes the bytes as a new file at `path`; nothing when there are none. False on a failure.
bool writeWholeFile(const std::filesystem::path& path, const std::optional<std::string>& bytes);
