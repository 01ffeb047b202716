#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

// A file's bytes as the game reads them: only from a regular file, never more than
// MostFileBytes, and no further than the first 0x1A or, when asked, than a number of lines.
inline constexpr std::size_t MostFileBytes = std::size_t{16} << 20; // 16 MiB
inline constexpr std::size_t EveryLine = static_cast<std::size_t>(-1);

enum class ReadOutcome { Read, Missing, Unreadable };

struct FileBytes {
    ReadOutcome Outcome = ReadOutcome::Unreadable; // what the read came to
    std::string Content;                           // the bytes up to the end mark, or less
    std::size_t Length = 0;                        // the file's length in bytes
};

// A file larger than MostFileBytes is unreadable, unless its first `lines` lines lie within it.
FileBytes readFileBytes(const std::filesystem::path& path, std::size_t lines = EveryLine);
