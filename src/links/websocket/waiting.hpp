#pragma once
// Waiting on the desktop's links: an io_context's handlers run until something holds or a
// deadline passes, never longer.
#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <functional>

namespace net {

using SteadyClock = std::chrono::steady_clock;

inline SteadyClock::duration secondsFrom(double seconds) {
    return std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(std::clamp(seconds, 0.0, 1e9)));
}

inline SteadyClock::time_point deadlineAfter(double seconds) {
    return SteadyClock::now() + secondsFrom(seconds);
}

inline double secondsUntil(SteadyClock::time_point deadline) {
    return std::max(0.0, std::chrono::duration<double>(deadline - SteadyClock::now()).count());
}

// Runs `io`'s handlers until `done` holds or the deadline passes. Something must be waited for
// on `io` (a read, a write, an accept or a timer) for it to sleep meanwhile.
template <typename Done>
void runUntil(boost::asio::io_context& io, Done done, SteadyClock::time_point deadline) {
    while (!done()) {
        if (io.stopped())
            io.restart();
        if (io.run_one_until(deadline) == 0 && SteadyClock::now() >= deadline)
            return;
    }
}

// The same in slices of a tenth of a second, `between` called after each one that ended with
// nothing holding (the window kept alive); without `between`, one wait.
template <typename Done>
void runUntil(boost::asio::io_context& io, Done done, SteadyClock::time_point deadline,
              const std::function<void()>& between) {
    if (!between)
        return runUntil(io, done, deadline);
    while (!done() && SteadyClock::now() < deadline) {
        runUntil(io, done, std::min(deadline, deadlineAfter(0.1)));
        if (!done())
            between();
    }
}

} // namespace net
