#include "platform/files/file_lock.hpp"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/files/file_target.hpp"

namespace fs = std::filesystem;

namespace {

// Another copy holds the lock only for one read and write, so a wait this long means it hangs.
constexpr int MostPauses = 500;
constexpr long PauseNanoseconds = 10'000'000;

// A regular file opened only to be locked, for reading or, should it not allow that, writing.
int openToLock(const FileTarget& target, bool& made) {
    made = false;
    if (target.Kind == TargetKind::Free) {
        const int fd =
            ::open(target.Path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0666 & ~creationMask());
            made = true;
        }
        return fd;
    }
    if (target.Kind != TargetKind::File)
        return -1;
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(target.Path.c_str(), O_RDONLY | Flags);
    if (fd < 0 && errno == EACCES)
        fd = ::open(target.Path.c_str(), O_WRONLY | Flags);
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits for the lock on `fd`, counting the pauses against all of this lock's waiting.
bool waitForLock(int fd, int& pauses) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if ((errno != EWOULDBLOCK && errno != EINTR) || pauses >= MostPauses)
            return false;
        const timespec pause{0, PauseNanoseconds};
        ::nanosleep(&pause, nullptr);
        ++pauses;
    }
}

// True when the name still leads to the locked file, as it may have been replaced while the
// lock was waited for.
bool stillAtName(int fd, const fs::path& path) {
    struct stat held {};
    const FileTarget now = fileTarget(path);
    return ::fstat(fd, &held) == 0 && now.Kind == TargetKind::File && sameFile(held, now.Status);
}

// What a missing file is made with, unless another copy wrote it first.
bool fillMadeFile(int fd, std::string_view empty) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size != 0)
        return false;
    return ::pwrite(fd, empty.data(), empty.size(), 0) == static_cast<ssize_t>(empty.size());
}

} // namespace

bool lockFile(FileLock& lock, const fs::path& path, std::string_view empty) {
    if (isLocked(lock))
        return true;
    int pauses = 0;
    for (int tries = 0; tries <= MostPauses; ++tries) {
        const FileTarget target = fileTarget(path);
        bool made = false;
        const int fd = openToLock(target, made);
        if (fd < 0 && target.Kind == TargetKind::Free && errno == EEXIST)
            continue; // another copy made it just now
        if (fd < 0)
            return false;
        if (!waitForLock(fd, pauses)) {
            ::close(fd);
            return false;
        }
        if (!stillAtName(fd, path)) {
            ::close(fd);
            continue;
        }
        lock.Descriptor = fd;
        lock.Path = path;
        lock.Made = made && fillMadeFile(fd, empty);
        return true;
    }
    return false;
}

void unlockFile(FileLock& lock) {
    if (!isLocked(lock))
        return;
    ::close(lock.Descriptor); // closing the last descriptor lets go of the lock
    lock.Descriptor = -1;
    lock.Made = false;
}

bool isLocked(const FileLock& lock) {
    return lock.Descriptor >= 0;
}

bool locks(const FileLock& lock, const struct stat& file) {
    struct stat held {};
    return isLocked(lock) && ::fstat(lock.Descriptor, &held) == 0 && sameFile(held, file);
}

void passLock(FileLock& lock, int descriptor) {
    ::close(lock.Descriptor);
    lock.Descriptor = descriptor;
    lock.Made = false;
}

void unmakeFile(FileLock& lock) {
    struct stat held {};
    const FileTarget now = fileTarget(lock.Path);
    if (lock.Made && ::fstat(lock.Descriptor, &held) == 0 && now.Kind == TargetKind::File &&
        sameFile(held, now.Status) && held.st_size <= 1)
        ::unlink(now.Path.c_str());
    lock.Made = false;
}
