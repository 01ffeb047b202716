#include "hosts/sdl/stop_signals.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

sigset_t stopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);  // the terminal that started the game was closed
    sigaddset(&set, SIGQUIT); // Ctrl+\ in that terminal
    sigaddset(&set, SIGPIPE); // a pipe or socket written to was closed; the write fails as well
    return set;
}

timespec durationOf(double seconds) {
    seconds = std::max(seconds, 0.0);
    const double whole = std::floor(seconds);
    return {static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
}

// Waits up to `seconds` for the descriptor to become readable; true when it did.
bool readable(int descriptor, double seconds) {
    pollfd watched{descriptor, POLLIN, 0};
    const timespec timeout = durationOf(seconds);
    for (;;) {
        const int ready = ppoll(&watched, 1, &timeout, nullptr);
        if (ready >= 0)
            return ready > 0;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

StopSignals::StopSignals() {
    // Past the file-size limit a write fails with EFBIG instead: the save says it failed.
    std::signal(SIGXFSZ, SIG_IGN);
    const sigset_t set = stopSet();
    if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0)
        return;
    Descriptor = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (Descriptor < 0) // left to their default action rather than lost
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

StopSignals::~StopSignals() {
    if (Descriptor >= 0)
        close(Descriptor);
}

bool stopRequested(StopSignals& signals) {
    return signals.Descriptor >= 0 && readable(signals.Descriptor, 0);
}

bool sleepUnlessStopped(StopSignals& signals, double seconds) {
    if (signals.Descriptor >= 0)
        return readable(signals.Descriptor, seconds);
    const timespec pause = durationOf(seconds);
    nanosleep(&pause, nullptr);
    return false;
}
