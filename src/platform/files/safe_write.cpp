#include "platform/files/safe_write.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif

#include "platform/files/file_bytes.hpp"
#include "platform/files/file_target.hpp"
#include "platform/files/staged_copy.hpp"
#include "platform/files/whole_at.hpp"

namespace fs = std::filesystem;

namespace {

constexpr char EndMark = 0x1A;

// Room for the whole content, the file's length unchanged, so that a full disk stops an
// in-place write before it begins.
bool reserve(int fd, std::size_t size) {
#if defined(__linux__)
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0)
        return errno == EOPNOTSUPP || errno == ENOSYS;
#else
    (void)fd;
    (void)size;
#endif
    return true;
}

// Where the text the file reads as ends (at its first 0x1A, or its end), and whether that text
// is the start of `bytes` and shorter: then the new bytes add to its end. One pass.
struct Head {
    bool Found = false;   // the file could be read to its text's end
    bool Extends = false; // the new bytes are the old text and more
    std::size_t End = 0;  // the length of the old text
    bool Marked = false;  // a 0x1A follows it
};

Head readHead(int fd, std::string_view bytes) {
    std::array<char, 4096> chunk{};
    Head head;
    bool same = true; // the old text so far is the start of the new bytes
    for (;;) {
        const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(head.End));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        const std::string_view read(chunk.data(), static_cast<std::size_t>(n));
        const std::size_t mark = std::min(read.find(EndMark), read.size());
        const std::string_view text = read.substr(0, mark);
        same = same && bytes.size() - 1 >= head.End + text.size() &&
               bytes.substr(head.End, mark) == text;
        head.End += text.size();
        head.Marked = mark < read.size();
        if (head.Marked || n == 0) {
            head.Found = true;
            head.Extends = same;
            return head;
        }
    }
}

// The new bytes after the old text, beyond its end mark where no reader looks, then the one
// byte over the end mark that makes them part of the text: a kill at any moment leaves the file
// reading as before or as after.
bool appendInPlace(int fd, std::string_view bytes, const Head& head) {
    const std::size_t end = head.End;
    // Each step until the last leaves the file reading as before.
    const bool marked = head.Marked || writeAllAt(fd, end, std::string_view(&EndMark, 1));
    const bool staged = marked && reserve(fd, bytes.size()) &&
                        writeAllAt(fd, end + 1, bytes.substr(end + 1)) &&
                        ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    if (marked && !staged) {
        // Nothing left past the end mark; should even that fail, the mark still ends the file.
        [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(end + 1));
    }
    return staged && (bytes[end] == EndMark || writeAllAt(fd, end, bytes.substr(end, 1))) &&
           ::fsync(fd) == 0;
}

// Any other new bytes: staged whole past the old text's end mark and past their own length,
// then copied over the start (staged_copy.hpp). A kill leaves the file reading as before, or
// with the staging whole, which every reader takes for the new bytes and finishes.
bool rewriteInPlace(int fd, std::string_view bytes, const Head& old) {
    // The old text ends in its mark and the file there, so that the staging is the file's end.
    const bool marked = old.Marked || writeAllAt(fd, old.End, std::string_view(&EndMark, 1));
    const auto oldEnd = static_cast<off_t>(old.End + 1);
    if (!marked || ::ftruncate(fd, oldEnd) != 0)
        return false;
    const std::size_t at = std::max(old.End + 1, bytes.size());
    if (!reserve(fd, at + 2 * bytes.size()) || !stageCopy(fd, at, bytes)) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, oldEnd); // the old text, as it was
        return false;
    }
    return finishCopy(fd, bytes);
}

bool writeInPlace(const FileTarget& target, std::string_view bytes) {
    // Not through a link or into a FIFO put there since the target was looked at.
    const int fd = ::open(target.Path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0 && sameFile(status, target.Status);
    // A copy a killed write left staged is finished first: it is what the file reads as.
    if (const std::optional<std::string> staged =
            ok ? stagedBytes(fd, MostFileBytes) : std::nullopt)
        ok = finishCopy(fd, *staged);
    if (ok) {
        const Head head = readHead(fd, bytes);
        ok = head.Found &&
             (head.Extends ? appendInPlace(fd, bytes, head) : rewriteInPlace(fd, bytes, head));
    }
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// The temporary file beside the target, created new, never through a link, with the mode of a
// new file; the old file's mode replaces it later. One name per target: what a killed write
// left is removed first.
int createTemporary(const FileTarget& target, std::string& name) {
    name = (directoryOf(target.Path) / ("." + target.Path.filename().string() + ".tamborel-new"))
               .string();
    ::unlink(name.c_str());
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::fchmod(fd, 0666 & ~creationMask());
    return fd;
}

// The old file's owner and group where the system allows it, then its mode.
void keepOwnerAndMode(int fd, const FileTarget& target) {
    if (::fchown(fd, target.Status.st_uid, target.Status.st_gid) != 0) {
        // Not even the group kept: the file is then the player's own, as any new file is.
        [[maybe_unused]] const int groupKept =
            ::fchown(fd, static_cast<uid_t>(-1), target.Status.st_gid);
    }
    ::fchmod(fd, target.Status.st_mode & 07777);
}

// The old file's extended attributes, its access lists among them, where the system allows.
void keepAttributes(int fd, const FileTarget& target) {
#if defined(__linux__)
    const char* from = target.Path.c_str();
    try {
        const ssize_t size = ::listxattr(from, nullptr, 0);
        if (size <= 0)
            return;
        std::string names(static_cast<std::size_t>(size), '\0');
        const ssize_t listed = ::listxattr(from, names.data(), names.size());
        names.resize(static_cast<std::size_t>(std::max<ssize_t>(listed, 0)));
        for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
            const char* name = names.c_str() + at;
            const ssize_t length = ::getxattr(from, name, nullptr, 0);
            if (length < 0)
                continue;
            std::string value(static_cast<std::size_t>(length), '\0');
            const ssize_t got = ::getxattr(from, name, value.data(), value.size());
            if (got >= 0)
                (void)::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(got), 0);
        }
    } catch (const std::bad_alloc&) {
        // The new file goes without them.
    }
#else
    (void)fd;
    (void)target;
#endif
}

// So that a completed rename survives a power cut.
void syncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool replaceFile(const fs::path& path, std::string_view bytes, FileLock& lock) {
    const FileTarget target = fileTarget(path);
    if (bytes.empty() || target.Kind != TargetKind::File || !locks(lock, target.Status))
        return false;
    // A file without write permission is left as it is, though the directory would allow it.
    if (::access(target.Path.c_str(), W_OK) != 0)
        return false;
    std::string temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return writeInPlace(target, bytes);
    keepOwnerAndMode(fd, target);
    keepAttributes(fd, target);
    // Locked before it takes the name, so that no other copy gets it in between.
    const bool ok =
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && writeAllAt(fd, 0, bytes) && ::fsync(fd) == 0;
    if (ok && ::rename(temporary.c_str(), target.Path.c_str()) == 0) {
        syncDirectory(directoryOf(target.Path));
        passLock(lock, fd);
        return true;
    }
    const int renameError = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    // Someone else's file in a sticky directory cannot be renamed over, but may be writable.
    if (ok && (renameError == EPERM || renameError == EACCES))
        return writeInPlace(target, bytes);
    return false;
}
