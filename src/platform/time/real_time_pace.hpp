#pragma once

// Game time tied to real time: how long the host sleeps at a frame. Far behind, as after a tab
// that was hidden, game time is tied anew to now rather than run in a burst to catch up.
struct RealTimePace {
    bool Anchored = false; // whether game time has been tied to real time yet
    double AnchorGame = 0; // a game time ...
    double AnchorReal = 0; // ... and the real time (seconds) it belongs to
};

// The seconds to sleep at this frame so that real time catches up with game time; never below 0.
double secondsToSleep(RealTimePace& pace, double gameSeconds, double realSeconds);

// The game time real time has now reached.
double reachedGameSeconds(const RealTimePace& pace, double realSeconds);
// The seconds to sleep at a frame so that real time reaches game time `until` (at least the
// frame's own time); never below 0. A host that slept past frames, to `sleptThrough`, while the
// screen was to stay still, is behind at a frame among them that a key changed: that is no lag
// to forget, and game time catches up without being tied anew.
double secondsToSleepUntil(RealTimePace& pace, double gameSeconds, double until,
                           double sleptThrough, double realSeconds);
