#include "platform/files/whole_at.hpp"

#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Calls `step(done)`, which moves the bytes from `done` on and says how many it moved, until
// `size` are done; again after an interruption, false at an error or when none move.
template <typename Step> bool wholeAt(std::size_t size, Step step) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool writeAllAt(int fd, std::size_t offset, std::string_view bytes) {
    return wholeAt(bytes.size(), [&](std::size_t done) {
        return ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                        static_cast<off_t>(offset + done));
    });
}

bool readAllAt(int fd, std::size_t offset, char* into, std::size_t size) {
    return wholeAt(size, [&](std::size_t done) {
        return ::pread(fd, into + done, size - done, static_cast<off_t>(offset + done));
    });
}
