#pragma once
#include <SDL.h>

#include <string>

// A controller of SDL's standard layout that exists only in SDL: plugged in when made, pulled
// out by `unplug` or at its end, and plugged in again by `plug`. Its buttons are SDL's
// game-controller buttons by number, its axes SDL's game-controller axes.
struct VirtualPad {
    VirtualPad() { plug(); }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return Stick != nullptr; }

    void plug() {
        if (Stick != nullptr)
            return;
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                     SDL_CONTROLLER_AXIS_MAX, ButtonCount, 0);
        if (device < 0)
            return;
        // Told the layout outright: a joystick is a game controller only where SDL has one.
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
        SDL_GameControllerAddMapping(
            (std::string(guid) +
             ",Virtual test pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
             "rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,"
             "dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,")
                .c_str());
        Stick = SDL_JoystickOpen(device);
        Id = SDL_JoystickInstanceID(Stick);
    }

    void unplug() {
        if (Stick == nullptr)
            return;
        SDL_JoystickClose(Stick);
        Stick = nullptr;
        for (int device = 0; device < SDL_NumJoysticks(); ++device)
            if (SDL_JoystickGetDeviceInstanceID(device) == Id)
                SDL_JoystickDetachVirtual(device);
    }

    // Seen by the host at its next frame.
    void hold(SDL_GameControllerButton button, bool down = true) {
        SDL_JoystickSetVirtualButton(Stick, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void release(SDL_GameControllerButton button) { hold(button, false); }
    void leftStickY(Sint16 value) {
        SDL_JoystickSetVirtualAxis(Stick, SDL_CONTROLLER_AXIS_LEFTY, value);
    }

    static constexpr int ButtonCount = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    SDL_Joystick* Stick = nullptr; // the test's own handle on it
    SDL_JoystickID Id = -1;        // SDL's id of it
};
