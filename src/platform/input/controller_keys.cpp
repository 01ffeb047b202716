#include "platform/input/controller_keys.hpp"

namespace {

bool isPlace(int place) {
    return place == 0 || place == 1;
}

void queueKey(const ControllerKeys& pads, int place, PadInput input,
              std::deque<std::string>& keys) {
    std::string key = keyOf(padAction(input, place, controllersIn(pads)), pads.Bindings);
    if (!key.empty()) // an empty binding is what no key at all gives
        keys.push_back(std::move(key));
}

} // namespace

int controllersIn(const ControllerKeys& pads) {
    return int(pads.Taken[0]) + int(pads.Taken[1]);
}

void takePlace(ControllerKeys& pads, int place) {
    if (!isPlace(place))
        return;
    pads.Taken[place] = true;
    pads.RepeatAt[place] = ControllerKeys::noneHeld();
}

void leavePlace(ControllerKeys& pads, int place) {
    if (!isPlace(place))
        return;
    pads.Taken[place] = false;
    pads.RepeatAt[place] = ControllerKeys::noneHeld();
}

void pressInput(ControllerKeys& pads, int place, PadInput input, double now,
                std::deque<std::string>& keys) {
    if (!isPlace(place) || !pads.Taken[place])
        return;
    pads.RepeatAt[place][static_cast<int>(input)] = now + PadRepeatDelaySeconds;
    queueKey(pads, place, input, keys);
}

void releaseInput(ControllerKeys& pads, int place, PadInput input) {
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
            if (at > now || !repeatsWhenHeld(padAction(input, place, controllersIn(pads))))
                continue;
            at = now + PadRepeatEverySeconds;
            queueKey(pads, place, input, keys);
        }
    }
}
