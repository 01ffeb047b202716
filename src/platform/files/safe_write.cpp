#include "platform/files/safe_write.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// More links in a row than this is a loop, as the system itself counts.
constexpr int MostLinks = 40;

// Where a write lands, with what stands there now.
struct Target {
    fs::path Path;         // a regular file, or a free name in an existing directory
    bool Exists = false;   // a regular file is there
    struct stat Status {}; // its mode, owner and group, when it exists
};

fs::path directoryOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Follows links to the file a write would land in; nothing for a device, a FIFO, a directory,
// a link loop or a link into a directory that does not exist. A link made by someone else is
// followed only to a file (or, for a free name, a directory) of that same owner, so that nobody
// can make the game write, as root for instance, where they could not write themselves.
std::optional<Target> writeTarget(fs::path path) {
    std::optional<uid_t> linkOwner; // the last link's owner, when it is not the runner
    for (int links = 0; links <= MostLinks; ++links) {
        Target target{path};
        if (::lstat(path.c_str(), &target.Status) != 0) {
            struct stat directory {};
            if (errno != ENOENT || !path.has_filename() ||
                ::stat(directoryOf(path).c_str(), &directory) != 0 || !S_ISDIR(directory.st_mode) ||
                (linkOwner && directory.st_uid != *linkOwner))
                return std::nullopt;
            return target;
        }
        if (S_ISREG(target.Status.st_mode)) {
            if (linkOwner && target.Status.st_uid != *linkOwner)
                return std::nullopt;
            target.Exists = true;
            return target;
        }
        if (!S_ISLNK(target.Status.st_mode))
            return std::nullopt;
        if (target.Status.st_uid != ::geteuid())
            linkOwner = target.Status.st_uid;
        std::error_code error;
        const fs::path next = fs::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = next.is_absolute() ? next : directoryOf(path) / next;
    }
    return std::nullopt;
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Room for the whole content before a byte of the old one is overwritten, so that a full disk
// stops an in-place write before it begins.
bool reserve(int fd, std::size_t size) {
#if defined(__linux__)
    if (size > 0 && ::fallocate(fd, 0, 0, static_cast<off_t>(size)) != 0)
        return errno == EOPNOTSUPP || errno == ENOSYS;
#else
    (void)fd;
    (void)size;
#endif
    return true;
}

bool writeInPlace(const Target& target, std::string_view bytes) {
    // Not through a link or into a FIFO put there since the target was looked at.
    const int fd = ::open(target.Path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && reserve(fd, bytes.size()) &&
              writeAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// The mask applied to the mode of a new file. Emscripten's runtime starts with a mask of 0777,
// which no real system has and which would make every new file unreadable: there the usual 022
// stands in for it.
mode_t creationMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
#ifdef __EMSCRIPTEN__
    if (mask == 0777)
        return 022;
#endif
    return mask;
}

// The temporary file beside the target, created new, never through a link, with the mode of a
// new file; the old file's mode, where there is one, replaces it later.
int createTemporary(const Target& target, bool locked, std::string& name) {
    const std::string stem =
        (directoryOf(target.Path) / ("." + target.Path.filename().string())).string();
    if (locked) {
        // One name per target: what a killed write left is removed before the next one.
        name = stem + ".tamborel-new";
        ::unlink(name.c_str());
    } else {
        // Without the lock another copy may be writing too: a name of this write's own.
        name = stem + ".XXXXXX";
    }
    const int fd =
        locked ? ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
               : ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::fchmod(fd, 0666 & ~creationMask());
    return fd;
}

// The old file's owner and group where the system allows it, then its mode.
void keepOwnerAndMode(int fd, const Target& target) {
    if (!target.Exists)
        return;
    if (::fchown(fd, target.Status.st_uid, target.Status.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), target.Status.st_gid);
    ::fchmod(fd, target.Status.st_mode & 07777);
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

bool replaceFile(const fs::path& path, std::string_view bytes, bool locked) {
    const std::optional<Target> target = writeTarget(path);
    if (!target)
        return false;
    // A file without write permission is left as it is, though the directory would allow it.
    if (target->Exists && ::access(target->Path.c_str(), W_OK) != 0)
        return false;
    std::string temporary;
    const int fd = createTemporary(*target, locked, temporary);
    if (fd < 0)
        return target->Exists && writeInPlace(*target, bytes);
    keepOwnerAndMode(fd, *target);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), target->Path.c_str()) == 0) {
        syncDirectory(directoryOf(target->Path));
        return true;
    }
    const int renameError = errno;
    ::unlink(temporary.c_str());
    // Someone else's file in a sticky directory cannot be renamed over, but may be writable.
    if (ok && target->Exists && (renameError == EPERM || renameError == EACCES))
        return writeInPlace(*target, bytes);
    return false;
}
