#include "platform/files/file_lock.hpp"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Another copy holds the lock only for one read and write, so a wait this long means it hangs.
constexpr int MostTries = 500;
constexpr long PauseNanoseconds = 10'000'000;

} // namespace

bool lockDirectory(DirectoryLock& lock, const std::filesystem::path& directory) {
    if (isLocked(lock))
        return true;
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    for (int tries = 0; tries < MostTries; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock.Descriptor = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        const timespec pause{0, PauseNanoseconds};
        ::nanosleep(&pause, nullptr);
    }
    ::close(fd);
    return false;
}

void unlockDirectory(DirectoryLock& lock) {
    if (!isLocked(lock))
        return;
    ::close(lock.Descriptor); // closing the last descriptor lets go of the lock
    lock.Descriptor = -1;
}

bool isLocked(const DirectoryLock& lock) {
    return lock.Descriptor >= 0;
}
