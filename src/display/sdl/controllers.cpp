/*
 * Turns SDL game controller events into key presses for up to two controllers, each holding a
 * place, 0 or 1. Instances ties a place to SDL's instance id, and StickAt remembers which way its
 * stick is pushed. Device events fill and free places; button and stick events look up their place
 * and go on to pad.Keys' functions, which put keys into the queue. Nothing is handled unless the
 * SDL subsystem started.
 */
#include "display/sdl/controllers.hpp"

#include <SDL.h>

#include <optional>

namespace {

// Axis values run from -32768 to 32767, with up negative.
constexpr int StickPushed = 16384;  // past half way the stick counts as pushed ...
constexpr int StickReleased = 8192; // ... and back within a quarter as let go
constexpr int NoController = -1;    // the id in a free place

// Buttons without a PadInput give nullopt, which takeButton ignores.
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

// Also finds a free place: asked for NoController, it gives the first place holding that id, or -1
// when both are taken.
int placeOf(const Controllers& pads, SDL_JoystickID instance) {
    for (int place = 0; place < 2; ++place)
        if (pads.Instances[place] == instance)
            return place;
    return -1;
}

// Opens waiting controllers into the free places, first come first.
void fillPlaces(Controllers& pads) {
    // Scans every device instead of the one just added, so a third controller that found no place
    // gets one when another leaves.
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        const int place = placeOf(pads, NoController);
        if (place < 0)
            return;
        // A controller that already holds a place is passed over, or it would take both.
        if (!SDL_IsGameController(device) ||
            placeOf(pads, SDL_JoystickGetDeviceInstanceID(device)) >= 0)
            continue;
        SDL_GameController* controller = SDL_GameControllerOpen(device);
        if (controller == nullptr)
            continue;
        // Events name a controller by its instance id, while the device index used to open it
        // shifts as devices come and go.
        pads.Instances[place] = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        pads.StickAt[place] = 0;
        takePlace(pads.Keys, place);
    }
}

void giveUpPlace(Controllers& pads, int place) {
    // Closing needs the instance id, so it comes before the id is overwritten.
    SDL_GameControllerClose(SDL_GameControllerFromInstanceID(pads.Instances[place]));
    pads.Instances[place] = NoController;
    leavePlace(pads.Keys, place);
}

// The left stick's up and down, with a margin so that a stick resting near the threshold does
// not flicker between pushed and let go.
void moveStick(Controllers& pads, int place, int value, double gameSeconds,
               std::deque<std::string>& keys) {
    // StickAt is -1 for up, 0 for let go and 1 for down. For example -20000 pushes up, -10000
    // keeps it up and -8000 lets go.
    int& at = pads.StickAt[place];
    int next = at;
    if (value <= -StickPushed)
        next = -1;
    else if (value >= StickPushed)
        next = 1;
    else if ((at == -1 && value > -StickReleased) || (at == 1 && value < StickReleased))
        next = 0;
    if (next == at)
        return;
    // The old direction is released before the new one is pressed, so a stick thrown from -20000
    // straight to 20000 never holds both.
    if (at != 0)
        releaseInput(pads.Keys, place, at < 0 ? PadInput::StickUp : PadInput::StickDown);
    at = next;
    if (at != 0)
        pressInput(pads.Keys, place, at < 0 ? PadInput::StickUp : PadInput::StickDown, gameSeconds,
                   keys);
}

void takeButton(Controllers& pads, const SDL_ControllerButtonEvent& change, double gameSeconds,
                std::deque<std::string>& keys) {
    const int place = placeOf(pads, change.which);
    const std::optional<PadInput> input = inputOf(change.button);
    // Controllers without a place still need this check, as an event may name one that was never
    // opened here.
    if (place < 0 || !input)
        return;
    if (change.state == SDL_PRESSED)
        pressInput(pads.Keys, place, *input, gameSeconds, keys);
    else
        releaseInput(pads.Keys, place, *input);
}

} // namespace

Controllers::Controllers() {
    Started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Controllers::~Controllers() {
    if (!Started)
        return;
    // The controllers are closed while the subsystem that owns them is still running.
    for (int place = 0; place < 2; ++place)
        if (Instances[place] >= 0)
            giveUpPlace(*this, place);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void takeControllerEvent(Controllers& pads, const SDL_Event& event, double gameSeconds,
                         std::deque<std::string>& keys) {
    if (!pads.Started)
        return;
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        fillPlaces(pads);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (const int place = placeOf(pads, event.cdevice.which); place >= 0)
            giveUpPlace(pads, place);
        // The freed place goes at once to a controller that was waiting.
        fillPlaces(pads);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        takeButton(pads, event.cbutton, gameSeconds, keys);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // Only the left stick's vertical axis counts; other axes are dropped.
        if (const int place = placeOf(pads, event.caxis.which);
            place >= 0 && event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            moveStick(pads, place, event.caxis.value, gameSeconds, keys);
        break;
    default:
        break;
    }
}

void repeatHeldMoves(Controllers& pads, double gameSeconds, std::deque<std::string>& keys) {
    repeatHeldInputs(pads.Keys, gameSeconds, keys);
}
