/*
 * Lifts the process's soft descriptor limit as far as it goes and counts what is open, then
 * connectionCap turns that pair into a number of connections, never below one.
 */
#include "relay/descriptor_limit.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace relay {

namespace {

// Descriptors kept for the relay's own use beyond what is open at start: its listener, the
// event loop's, the signals', a log.
constexpr std::size_t Spare = 16;

rlim_t mostForOneProcess() {
    std::ifstream file("/proc/sys/fs/nr_open");
    rlim_t most = 0;
    if (file >> most && most > 0)
        return most;
    return rlim_t{1024} * 1024;
}

std::size_t openNow() {
    std::error_code failure;
    std::size_t count = 0;
    // A failed step ends the loop, and the partial count is then dropped for Spare.
    for (std::filesystem::directory_iterator entry("/proc/self/fd", failure), end;
         !failure && entry != end; entry.increment(failure))
        ++count;
    return failure || count == 0 ? Spare : count;
}

} // namespace

Descriptors raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return {1024, openNow()};
    const rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? mostForOneProcess() : limit.rlim_max;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        rlimit raised{wanted, limit.rlim_max};
        // A refused raise leaves rlim_cur as it was read, so the result is still the limit in
        // force.
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit.rlim_cur = wanted;
    }
    const rlim_t now = limit.rlim_cur == RLIM_INFINITY ? wanted : limit.rlim_cur;
    return {static_cast<std::size_t>(now), openNow()};
}

std::size_t connectionCap(std::size_t wanted, const Descriptors& descriptors) {
    const std::size_t kept = descriptors.Open + Spare;
    // Comparing first keeps the unsigned subtraction from wrapping: a limit of 1024 with 8 open
    // leaves 1024 - 24 = 1000, a limit of 20 gives 1.
    const std::size_t room = descriptors.Limit > kept ? descriptors.Limit - kept : 1;
    return std::max<std::size_t>(1, std::min(wanted, room));
}

} // namespace relay
