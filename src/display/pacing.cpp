/*
 * Adds up game time to tell when a frame is due, and prices drawing by pixels.
 */
#include "display/pacing.hpp"

#include <cmath>

bool spend(Pacing& time, double seconds) {
    time.Seconds += seconds;
    if (time.Seconds < time.NextFrameAt)
        return false;
    // The first frame boundary after now, so a long spend skips frames rather than queueing them.
    time.NextFrameAt = (std::floor(time.Seconds / pacing::FrameSeconds) + 1) * pacing::FrameSeconds;
    return true;
}

double drawingSeconds(long written, long read) {
    return double(written) * pacing::PixelWriteSeconds + double(read) * pacing::PixelReadSeconds;
}
