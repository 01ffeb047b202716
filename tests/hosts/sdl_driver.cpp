/*
 * Drives the window host through SDL itself for the contract suite: keys and the close are queued
 * as SDL events, while answers and lines go through a virtual controller. The suite is handed
 * PadDriven, which works the pad one step before it passes each frame to the window. choose() and
 * writeLine() only leave work for it, so their effect comes over the frames that follow.
 */
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include <deque>
#include <string>

#include "hosts/host_contract.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "sdl/virtual_pad.hpp"

namespace {

// The window host with a controller plugged in, which the player taps before a frame: one
// button down in a frame, let go in the next.
struct PadDriven : Host {
    SdlHost& Window;
    VirtualPad Pad;
    std::deque<SDL_GameControllerButton> Taps; // to tap, in order
    std::string Chosen;                        // the label the player points at and gives
    bool Down = false;
    explicit PadDriven(SdlHost& window) : Window(window) {}

    // A held button stays at the front of Taps until it is let go. With no taps left the hints are
    // read afresh: for a label two to the right it taps right twice, then A. The call to itself
    // goes one deep, as Taps is no longer empty.
    void play() {
        if (Down) {
            Pad.release(Taps.front());
            Taps.pop_front();
            Down = false;
        } else if (!Taps.empty()) {
            Pad.hold(Taps.front());
            Down = true;
        } else if (!Chosen.empty() && !Window.View.Hints.Items.empty()) {
            const ControllerHints& hints = Window.View.Hints;
            const bool there = hints.Items[std::size_t(hints.Chosen)] == Chosen;
            Taps.push_back(there ? SDL_CONTROLLER_BUTTON_A : SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
            if (there)
                Chosen.clear();
            play();
        }
    }
    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override {
        play();
        return Window.frame(screen, keys, gameSeconds);
    }
    double secondsSinceMidnight(double gameSeconds) override {
        return Window.secondsSinceMidnight(gameSeconds);
    }
    void pageWaits(const PageAnswers& answers) override { Window.pageWaits(answers); }
};

// The window host on SDL's display-less "dummy" driver; keys and the close come as SDL events.
struct SdlDriver : HostDriver {
    std::unique_ptr<SdlHost> Host;
    std::unique_ptr<PadDriven> Player;
    SdlDriver() {
        // Both must be set before SdlHost is made, for SDL to find them as it starts; the second
        // lets controller input through without the focus.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        Host = std::make_unique<SdlHost>();
        Player = std::make_unique<PadDriven>(*Host);
    }
    // The player refers to *Host and so goes first.
    ~SdlDriver() override { Player.reset(); }
    ::Host& host() override { return *Player; }
    void choose(const std::string& label) override { Player->Chosen = label; }
    void writeLine(const std::string& line) override {
        for (const char c : line) {
            // The letter at position 2 takes three taps up, so each character of the line must be
            // in LineLetters.
            Player->Taps.insert(Player->Taps.end(), LineLetters.find(c) + 1,
                                SDL_CONTROLLER_BUTTON_DPAD_UP);
            Player->Taps.push_back(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        }
        Player->Taps.push_back(SDL_CONTROLLER_BUTTON_START);
    }
    void type(const std::vector<std::string>& keys) override {
        for (const std::string& key : keys) {
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            // The %s stops at a zero byte, so only keys of plain text can go this way.
            std::snprintf(event.text.text, sizeof event.text.text, "%s", key.c_str());
            SDL_PushEvent(&event);
        }
    }
    void requestStop() override {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
};

INSTANTIATE_TEST_SUITE_P(Sdl, HostContract,
                         ::testing::Values(HostUnderTest{
                             "Sdl", [] { return std::make_unique<SdlDriver>(); }}),
                         hostName);

} // namespace
