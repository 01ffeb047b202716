/*
 * Turns SDL's controller events into the game's keys. Device events open and close controllers and
 * give them places in Keys; button and stick events are looked up by the controller's instance id,
 * dropped if it has no place, and passed on to the shared input code, which gets the key queue.
 * StickAt holds the stick's state for each place between events.
 */
#include "hosts/sdl/controllers.hpp"

#include <SDL.h>

#include <optional>

#include "platform/input/controller_stick.hpp"

namespace {

constexpr double StickRange = 32768.0; // an axis runs from -32768 to 32767

// Buttons not listed give no value, and takeButton ignores them.
std::optional<PadInput> inputOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadInput::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadInput::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadInput::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadInput::Right;
    case SDL_CONTROLLER_BUTTON_A:
        return PadInput::South;
    case SDL_CONTROLLER_BUTTON_B:
        return PadInput::East;
    case SDL_CONTROLLER_BUTTON_X:
        return PadInput::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadInput::North;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadInput::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadInput::RightShoulder;
    case SDL_CONTROLLER_BUTTON_START:
        return PadInput::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadInput::Back;
    default:
        return std::nullopt;
    }
}

// Opens waiting controllers into the free places, first come first.
void fillPlaces(Controllers& pads) {
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (placeOf(pads.Keys.Places, NoController) < 0)
            return;
        // `device` is an index that can shift as controllers come and go, while the instance id
        // stays with a connected controller. Places are therefore kept by instance id, and one
        // that already has a place is skipped.
        if (!SDL_IsGameController(device) ||
            placeOf(pads.Keys.Places, SDL_JoystickGetDeviceInstanceID(device)) >= 0)
            continue;
        SDL_GameController* controller = SDL_GameControllerOpen(device);
        if (controller == nullptr)
            continue;
        const int place =
            takePlace(pads.Keys, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)));
        // The place may have had another controller before, so its stick state starts again from
        // 0. A controller that got no place is closed at once.
        if (place >= 0)
            pads.StickAt[place] = 0;
        else
            SDL_GameControllerClose(controller);
    }
}

// leavePlace answers below 0 for a controller that had no place, and then nothing is closed.
void giveUpPlace(Controllers& pads, SDL_JoystickID instance) {
    if (leavePlace(pads.Keys, instance) >= 0)
        SDL_GameControllerClose(SDL_GameControllerFromInstanceID(instance));
}

void takeButton(Controllers& pads, const SDL_ControllerButtonEvent& change, double gameSeconds,
                std::deque<std::string>& keys) {
    const int place = placeOf(pads.Keys.Places, change.which);
    const std::optional<PadInput> input = inputOf(change.button);
    if (place < 0 || !input)
        return;
    if (change.state == SDL_PRESSED)
        pressInput(pads.Keys, place, *input, gameSeconds, keys);
    else
        releaseInput(pads.Keys, place, *input);
}

} // namespace

Controllers::Controllers() {
    // When SDL cannot start the subsystem, Started stays false: events are then ignored and the
    // destructor has nothing to shut down.
    Started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Controllers::~Controllers() {
    if (!Started)
        return;
    // The controllers are closed first, while the subsystem they belong to still runs.
    for (const int instance : Keys.Places.Ids)
        giveUpPlace(*this, instance);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void takeControllerEvent(Controllers& pads, const SDL_Event& event, double gameSeconds,
                         std::deque<std::string>& keys) {
    if (!pads.Started)
        return;
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // SDL also reports controllers already connected at the start this way, so they need no
        // search of their own.
        fillPlaces(pads);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        giveUpPlace(pads, event.cdevice.which);
        // The freed place can go to a controller that was waiting because all places were taken.
        fillPlaces(pads);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        takeButton(pads, event.cbutton, gameSeconds, keys);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // Just the left stick's vertical axis counts. Dividing by StickRange brings it to -1 up to
        // just under 1: 16384 gives 0.5.
        if (const int place = placeOf(pads.Keys.Places, event.caxis.which);
            place >= 0 && event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            moveStick(pads.Keys, place, pads.StickAt[place], event.caxis.value / StickRange,
                      gameSeconds, keys);
        break;
    default:
        break;
    }
}

// SDL sends no new event while a button stays down, so repeats depend on this being called as game
// time passes.
void repeatHeldMoves(Controllers& pads, double gameSeconds, std::deque<std::string>& keys) {
    repeatHeldInputs(pads.Keys, gameSeconds, keys);
}
