/*
 * Makes a private directory under the system's temporary one and clears away those whose maker is
 * gone. The maker's process id stands in the name, written by makeGuestDirectory and read back by
 * makerOf, so the two must keep the same form. removeLeftGuestDirectories deletes only after the
 * name, the process and the owner have all been checked.
 */
#include "around/network/guest_directory.hpp"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>

namespace net {

namespace {

constexpr std::string_view Prefix = "tamborel-guest-";

// The process that made the directory named `name`; 0 when the name says none.
long makerOf(std::string_view name) {
    if (!name.starts_with(Prefix))
        return 0;
    name.remove_prefix(Prefix.size());
    long pid = 0;
    const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // A dash must follow the id, and the test for the end of the name comes before that character
    // is read. "tamborel-guest-412-aB3xYz" gives 412.
    if (failure != std::errc() || end == name.data() + name.size() || *end != '-' || pid <= 0)
        return 0;
    return pid;
}

bool processGone(long pid) {
    // Signal 0 sends nothing and only asks whether the process exists. A refusal for want of
    // permission (EPERM) means that it does, so only ESRCH counts as gone.
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A directory itself (not a link to one) that this user owns.
bool ownDirectory(const std::filesystem::path& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == getuid();
}

} // namespace

std::filesystem::path makeGuestDirectory(std::string& problem) {
    std::error_code failure;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(failure);
    std::string pattern =
        (temporary / (std::string(Prefix) + std::to_string(getpid()) + "-XXXXXX"));
    // mkdtemp writes the chosen name over the X's, so the pattern itself is the path once this
    // succeeds.
    if (failure || !mkdtemp(pattern.data())) {
        problem = "cannot make a private directory for the host's files";
        return {};
    }
    return pattern;
}

int removeLeftGuestDirectories(const std::filesystem::path& temporary) {
    int removed = 0;
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(temporary, failure), end;
         !failure && entry != end; entry.increment(failure)) {
        const std::filesystem::path path = entry->path();
        const long pid = makerOf(path.filename().string());
        if (pid == 0 || pid == static_cast<long>(getpid()) || !processGone(pid) ||
            !ownDirectory(path))
            continue;
        std::error_code ignored;
        if (std::filesystem::remove_all(path, ignored) > 0)
            ++removed;
    }
    return removed;
}

} // namespace net
