/*
 * Keeps which controller holds which place and turns its presses into queued keys. pressInput
 * types at once and notes in RepeatAt when the input is next due; repeatHeldInputs types it again
 * from then on, until a release or a reset puts NotHeld back. Both go through queueKey, which asks
 * the page while one waits and the bindings during play.
 */
#include "platform/input/controller_keys.hpp"

namespace {

bool isPlace(int place) {
    return place == 0 || place == 1;
}

bool isTaken(const ControllerKeys& pads, int place) {
    return isPlace(place) && pads.Places.Ids[place] != NoController;
}

void queueKey(ControllerKeys& pads, int place, PadInput input, std::deque<std::string>& keys) {
    if (!pads.Page.Waiting.played()) {
        answerInput(pads.Page, place, input, keys);
        return;
    }
    std::string key = keyOf(padAction(input, place, controllersIn(pads.Places)), pads.Bindings);
    if (!key.empty()) // an empty binding is what no key at all gives
        keys.push_back(std::move(key));
}

bool repeats(const ControllerKeys& pads, int place, PadInput input) {
    if (!pads.Page.Waiting.played())
        return repeatsOnPage(pads.Page, input);
    return repeatsWhenHeld(padAction(input, place, controllersIn(pads.Places)));
}

} // namespace

int takePlace(ControllerKeys& pads, int id) {
    if (id == NoController || placeOf(pads.Places, id) >= 0)
        return -1;
    const int place = placeOf(pads.Places, NoController);
    if (place < 0)
        return -1;
    pads.Places.Ids[place] = id;
    pads.RepeatAt[place] = ControllerKeys::noneHeld();
    return place;
}

int leavePlace(ControllerKeys& pads, int id) {
    // A free place holds NoController, so looking that id up would find an empty place as if a
    // controller were leaving it.
    const int place = id == NoController ? -1 : placeOf(pads.Places, id);
    if (place < 0)
        return -1;
    pads.Places.Ids[place] = NoController;
    pads.RepeatAt[place] = ControllerKeys::noneHeld();
    return place;
}

void pageWaits(ControllerKeys& pads, const PageAnswers& answers) {
    // Without this, a button still held from the page before could go on typing into the new one.
    pads.RepeatAt = {ControllerKeys::noneHeld(), ControllerKeys::noneHeld()};
    waitOn(pads.Page, answers);
}

void pressInput(ControllerKeys& pads, int place, PadInput input, double now,
                std::deque<std::string>& keys) {
    if (!isTaken(pads, place))
        return;
    // Every input gets a time, even one that does not repeat now, because repeats decides that
    // only when the time comes. Pressed at 2.0, it is due from 2.5.
    pads.RepeatAt[place][static_cast<int>(input)] = now + PadRepeatDelaySeconds;
    queueKey(pads, place, input, keys);
}

void releaseInput(ControllerKeys& pads, int place, PadInput input) {
    // Asks only for a valid place, not a taken one: a release arriving after the controller left
    // just writes NotHeld again.
    if (isPlace(place))
        pads.RepeatAt[place][static_cast<int>(input)] = NotHeld;
}

// What an input stands for is looked up at every repeat: a controller that comes or goes changes
// the layout of the other under its held buttons.
void repeatHeldInputs(ControllerKeys& pads, double now, std::deque<std::string>& keys) {
    for (int place = 0; place < 2; ++place) {
        for (int i = 0; i < PadInputCount; ++i) {
            double& at = pads.RepeatAt[place][i];
            const auto input = static_cast<PadInput>(i);
            // NotHeld is infinity, later than any finite now, so inputs that are not held drop out
            // here.
            if (at > now || !repeats(pads, place, input))
                continue;
            // Counted from now rather than from the time missed, so a late call causes no burst:
            // due at 2.5 but called at 2.6, the input types once and is next due at about 2.633.
            at = now + PadRepeatEverySeconds;
            queueKey(pads, place, input, keys);
        }
    }
}
