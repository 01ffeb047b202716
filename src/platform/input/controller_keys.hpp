#pragma once
#include <array>
#include <deque>
#include <limits>
#include <string>

#include "platform/input/controller_answers.hpp"
#include "platform/input/controller_mapping.hpp"
#include "platform/input/controller_places.hpp"

// The keys game controllers type: one when an input goes down, and again and again while a move
// is held, as a held key repeats. Time is game time, which the host keeps in step with real time.
inline constexpr double PadRepeatDelaySeconds = 0.5;        // held this long, a move repeats ...
inline constexpr double PadRepeatEverySeconds = 1.0 / 30.0; // ... this often
inline constexpr double NotHeld = std::numeric_limits<double>::infinity();

struct ControllerKeys {
    BindingTexts Bindings{}; // what the inputs stand for: the game's bindings as they are now
    ControllerPlaces Places; // the controller in each place
    // For every held input of each place, the game time of its next repeat; NotHeld otherwise.
    std::array<std::array<double, PadInputCount>, 2> RepeatAt = {noneHeld(), noneHeld()};
    PadPage Page; // the page waiting, when it waits for an answer or a line rather than play

    static constexpr std::array<double, PadInputCount> noneHeld() {
        std::array<double, PadInputCount> times{};
        times.fill(NotHeld);
        return times;
    }
};

// The controller with the host's id `id` takes the first free place, holding nothing yet; the
// place, or -1 when none is free or it holds one already.
int takePlace(ControllerKeys& pads, int id);
// The controller is gone, and with it everything it held; the place it held, or -1.
int leavePlace(ControllerKeys& pads, int id);
// A page begins to wait for these answers: held inputs stop repeating until pressed again.
void pageWaits(ControllerKeys& pads, const PageAnswers& answers);
// An input went down: its key goes into the queue at once (on a page of answers or a line, the
// keys the page's rule for controllers gives).
void pressInput(ControllerKeys& pads, int place, PadInput input, double now,
                std::deque<std::string>& keys);
void releaseInput(ControllerKeys& pads, int place, PadInput input);
// Every held move whose time has come puts its key into the queue again, once per call at most.
void repeatHeldInputs(ControllerKeys& pads, double now, std::deque<std::string>& keys);
