#pragma once
#include <cmath>

// How game time advances: by the work the game does. The host keeps it in step with real time.
namespace pacing {
inline constexpr double PollKeySeconds = 1.0 / 9000.0; // every pollKey
inline constexpr double PixelWriteSeconds = 1.0e-6;    // every pixel a drawing writes
inline constexpr double PixelReadSeconds = 0.25e-6;    // every pixel read back
inline constexpr double FrameSeconds = 1.0 / 60.0;     // keys taken, screen shown
inline constexpr double MaxBehindSeconds = 0.1;        // further behind: catch up, no burst
} // namespace pacing

// Game time and the schedule of the host's frames.
struct Pacing {
    double Seconds = 0;                        // game time so far
    double NextFrameAt = pacing::FrameSeconds; // game time of the next frame
};

// Moves game time on; true when a frame is due. Then the next one is one frame period after the
// period that holds the new time: one frame however long the work was.
// Inline: every poll and every drawing passes here.
[[nodiscard]] inline bool spend(Pacing& time, double seconds) {
    time.Seconds += seconds;
    if (time.Seconds < time.NextFrameAt)
        return false;
    time.NextFrameAt = (std::floor(time.Seconds / pacing::FrameSeconds) + 1) * pacing::FrameSeconds;
    return true;
}

// The game time of a drawing that wrote and read that many pixels.
inline double drawingSeconds(long written, long read) {
    return double(written) * pacing::PixelWriteSeconds + double(read) * pacing::PixelReadSeconds;
}
