#pragma once
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

// Where a name leads once its links are followed. A link made by someone else is followed only
// to a file (or, for a free name, a directory) of that same owner, so that nobody can make the
// game read or write, as root for instance, where they could not themselves.
enum class TargetKind {
    File,    // a regular file
    Free,    // nothing yet, in a directory that exists
    Refused, // someone else's link leads to what is not theirs
    Other,   // a device, a FIFO, a directory, a link loop, a link into nowhere
};

struct FileTarget {
    TargetKind Kind = TargetKind::Other; // what the name leads to
    std::filesystem::path Path;          // the regular file, or the free name
    struct stat Status {};               // the file's, when there is one
    std::optional<uid_t> LinkOwner;      // the last link's owner, when it is not the runner
};

FileTarget fileTarget(std::filesystem::path path);
bool sameFile(const struct stat& a, const struct stat& b);
std::filesystem::path directoryOf(const std::filesystem::path& path);
// The mask applied to the mode of a new file.
mode_t creationMask();
