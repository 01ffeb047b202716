/*
 * Turns stick positions into presses and releases, with the last direction kept by the caller in
 * at.
 */
#include "platform/input/controller_stick.hpp"

namespace {

PadInput inputOf(int direction) {
    return direction < 0 ? PadInput::StickUp : PadInput::StickDown;
}

} // namespace

void moveStick(ControllerKeys& pads, int place, int& at, double position, double now,
               std::deque<std::string>& keys) {
    // Starting from the old direction is what makes the band hold: once pushed to 0.5, the stick
    // still counts as down at 0.4 and lets go at 0.34.
    int next = at;
    if (position <= -StickPushed)
        next = -1;
    else if (position >= StickPushed)
        next = 1;
    else if ((at == -1 && position > -StickDeadZone) || (at == 1 && position < StickDeadZone))
        next = 0;
    if (next == at)
        return;
    // A stick can swing from up to down between two calls, so the old input is released before the
    // new one is pressed.
    if (at != 0)
        releaseInput(pads, place, inputOf(at));
    at = next;
    if (at != 0)
        pressInput(pads, place, inputOf(at), now, keys);
}
