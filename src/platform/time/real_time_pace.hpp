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
