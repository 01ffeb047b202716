/*
 * Writes a block at a given offset, repeating pwrite from where it stopped.
 */
#include "platform/files/write_at.hpp"

#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

bool writeAllAt(int fd, std::size_t offset, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero ends it too, or a file taking nothing would loop forever.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
