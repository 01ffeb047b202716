#include "platform/files/file_bytes.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/file_target.hpp"
#include "platform/files/staged_copy.hpp"

namespace {

constexpr char EndMark = 0x1A;
constexpr std::size_t ChunkBytes = std::size_t{64} << 10;

// Closes the descriptor however the read ends.
struct OpenFile {
    int Descriptor; // the file being read
    ~OpenFile() { ::close(Descriptor); }
};

// True once `bytes` holds at least `lines` line ends: CR LF, a lone CR and a lone LF take one or
// two characters each, so twice as many CR and LF characters always make enough.
bool holdsLines(std::string_view bytes, std::size_t lines, std::size_t& lineEndCharacters) {
    if (lines == EveryLine)
        return false;
    lineEndCharacters += static_cast<std::size_t>(
        std::count_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; }));
    return lineEndCharacters >= 2 * lines;
}

ReadOutcome readChunks(int fd, std::size_t lines, std::string& content) {
    std::size_t lineEndCharacters = 0;
    for (;;) {
        const std::size_t from = content.size();
        if (from > MostFileBytes)
            return ReadOutcome::Unreadable;
        content.resize(from + std::min(ChunkBytes, MostFileBytes + 1 - from));
        const ssize_t n = ::read(fd, content.data() + from, content.size() - from);
        if (n < 0 && errno == EINTR) {
            content.resize(from);
            continue;
        }
        if (n < 0)
            return ReadOutcome::Unreadable; // a read error, as on a failing disk
        content.resize(from + static_cast<std::size_t>(n));
        const std::string_view chunk(content.data() + from, static_cast<std::size_t>(n));
        const std::size_t mark = chunk.find(EndMark);
        if (mark != std::string_view::npos) {
            content.resize(from + mark);
            return ReadOutcome::Read;
        }
        if (n == 0 || holdsLines(chunk, lines, lineEndCharacters))
            return content.size() > MostFileBytes ? ReadOutcome::Unreadable : ReadOutcome::Read;
    }
}

void finishStagedCopy(const std::filesystem::path& path, const struct stat& read,
                      std::string_view staged) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    const OpenFile open{fd};
    struct stat status {};
    if (::fstat(fd, &status) == 0 && sameFile(status, read))
        finishCopy(fd, staged);
}

} // namespace

FileBytes readFileBytes(const std::filesystem::path& path, std::size_t lines) {
    FileBytes bytes;
    // Someone else's link leads only to that person's own files, for reading as for writing.
    const FileTarget target = fileTarget(path);
    if (target.Kind == TargetKind::Refused)
        return bytes;
    // Without waiting for a writer, should the name be a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        bytes.Outcome =
            errno == ENOENT || errno == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::Unreadable;
        return bytes;
    }
    const OpenFile open{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        (target.LinkOwner && status.st_uid != *target.LinkOwner))
        return bytes;
    // A rewrite in place that was stopped: its staged bytes are the file's, and the copy is
    // finished where this reader may write.
    if (std::optional<std::string> staged = stagedBytes(fd, MostFileBytes)) {
        finishStagedCopy(path, status, *staged);
        bytes.Length = staged->size();
        staged->resize(std::min(staged->find(EndMark), staged->size()));
        bytes.Content = std::move(*staged);
        bytes.Outcome = ReadOutcome::Read;
        return bytes;
    }
    // Whole, a file longer than the limit is not read at all.
    if (lines == EveryLine && static_cast<std::size_t>(status.st_size) > MostFileBytes)
        return bytes;
    try {
        if (lines == EveryLine)
            bytes.Content.reserve(static_cast<std::size_t>(status.st_size) + 1);
        bytes.Outcome = readChunks(fd, lines, bytes.Content);
    } catch (const std::bad_alloc&) {
        bytes.Outcome = ReadOutcome::Unreadable;
    }
    if (bytes.Outcome != ReadOutcome::Read) {
        std::string().swap(bytes.Content);
        return bytes;
    }
    bytes.Length = static_cast<std::size_t>(status.st_size);
    return bytes;
}
