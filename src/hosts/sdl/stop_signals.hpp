#pragma once

// SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE, taken as a request to stop rather than left to kill
// the process. They are blocked from construction on and read from a file descriptor, so that a
// sleep ends the moment one arrives. SIGXFSZ is ignored, so that a write past the file-size limit
// fails as any other. Build it before any thread is started, so that every thread blocks them.
struct StopSignals {
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    int Descriptor = -1; // signalfd of the stop signals, -1 when it could not be made
};

// True once a stop signal arrived; never waits.
bool stopRequested(StopSignals& signals);
// Sleeps for the given time or until a stop signal arrives; true when one did.
bool sleepUnlessStopped(StopSignals& signals, double seconds);
