/*
 * Connects the game to the window, keyboard, controllers and clock. The game calls frame to hand
 * over input, show the screen and sleep until real time catches up, and keepAlive to keep the
 * window responsive while it takes no keys. Both drain the SDL queue through takeEvents; keys that
 * arrive during keepAlive wait in KeptKeys for the next frame. A closed window or a stop signal
 * leaves either call as a QuitRequested exception.
 */
#include "hosts/sdl/sdl_host.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>

#include "hosts/sdl/controllers.hpp"
#include "hosts/sdl/key_translation.hpp"
#include "hosts/sdl/screenshot.hpp"
#include "platform/screen/screen.hpp"
#include "platform/time/local_time.hpp"
#include "platform/time/real_time_pace.hpp"

namespace {

// The clock's starting point is arbitrary, so only differences between two readings mean anything.
double realSeconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

// Sleeps while game time is ahead of real time; a stop request ends the sleep and the game.
void keepPace(SdlHost& host, double gameSeconds) {
    // Called even when no sleep is due: a time of zero or less still looks for a stop signal, so a
    // game running behind can be stopped.
    if (sleepUnlessStopped(host.Signals, secondsToSleep(host.Pace, gameSeconds, realSeconds())))
        throw QuitRequested{};
}

void takeScreenshot(SdlHost& host, const Screen& screen) {
    const ScreenshotResult result = writeScreenshot(screen, host.NextScreenshot);
    if (!result.Error.empty())
        std::fprintf(stderr, "tamborel: could not write %s: %s\n", result.FileName.c_str(),
                     result.Error.c_str());
}

bool asksToPaste(const SDL_KeyboardEvent& press) {
    // Ctrl together with Alt does not count, so Ctrl+Alt+V goes on as an ordinary key press.
    const bool ctrl = (press.keysym.mod & KMOD_CTRL) != 0 && (press.keysym.mod & KMOD_ALT) == 0;
    const bool shift = (press.keysym.mod & KMOD_SHIFT) != 0;
    return (ctrl && press.keysym.sym == SDLK_v) || (shift && press.keysym.sym == SDLK_INSERT);
}

// The clipboard's printable characters, each a key.
void paste(std::deque<std::string>& keys) {
    char* text = SDL_GetClipboardText();
    // Ctrl is usually still held here, and appendTypedKeys drops text typed with it, so no
    // modifiers are passed.
    if (text != nullptr)
        appendTypedKeys(text, KMOD_NONE, keys);
    // SDL hands over ownership of the clipboard text; SDL_free accepts null.
    SDL_free(text);
}

void takeKeyPress(SdlHost& host, const SDL_KeyboardEvent& press, const Screen& screen,
                  std::deque<std::string>& keys) {
    // Noted before any return, because the SDL_TEXTINPUT event that may follow carries no
    // modifiers of its own.
    host.LastModifiers = press.keysym.mod;
    if (host.TakesPaste && asksToPaste(press)) {
        paste(keys);
        return;
    }
    switch (windowKeyOf(press)) {
    case WindowKey::ToggleFullscreen:
        // A held key sends repeats, which would flip the window back and forth; they are
        // swallowed, not passed to the game.
        if (!press.repeat)
            toggleFullscreen(host.View);
        return;
    case WindowKey::Screenshot:
        if (!press.repeat)
            takeScreenshot(host, screen);
        return;
    case WindowKey::None:
        break;
    }
    std::string value = keyValueOf(press);
    if (!value.empty())
        keys.push_back(std::move(value));
}

bool asksForShowing(const SDL_WindowEvent& change) {
    return change.event == SDL_WINDOWEVENT_EXPOSED || change.event == SDL_WINDOWEVENT_SHOWN ||
           change.event == SDL_WINDOWEVENT_SIZE_CHANGED || change.event == SDL_WINDOWEVENT_RESTORED;
}

void takeEvents(SdlHost& host, const Screen& screen, std::deque<std::string>& keys,
                double gameSeconds) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            throw QuitRequested{};
        case SDL_KEYDOWN:
            takeKeyPress(host, event.key, screen, keys);
            break;
        case SDL_TEXTINPUT:
            appendTypedKeys(event.text.text, SDL_Keymod(host.LastModifiers), keys);
            break;
        case SDL_WINDOWEVENT:
            if (asksForShowing(event.window))
                host.View.NeedsShowing = true;
            break;
        default: // game controllers
            takeControllerEvent(host.Pads, event, gameSeconds, keys);
            break;
        }
    }
}

// The hints change with the page, the answer pointed at and the controllers plugged in.
void updateHints(GameWindow& view, const ControllerKeys& pads) {
    ControllerHints hints = hintsFor(pads);
    // Leaving equal hints alone keeps NeedsShowing clear, so an unchanged frame is not drawn
    // again.
    if (hints == view.Hints)
        return;
    view.Hints = std::move(hints);
    view.NeedsShowing = true;
}

} // namespace

// Shown before the sleep: after it, the picture would come one long drawing late.
bool SdlHost::frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) {
    // Kept keys go in ahead of the new events, so typing keeps its order.
    for (std::string& key : KeptKeys)
        keys.push_back(std::move(key));
    KeptKeys.clear();
    takeEvents(*this, screen, keys, gameSeconds);
    repeatHeldMoves(Pads, gameSeconds, keys);
    // Replaces the notice that keepAlive may have put up, before the picture is shown.
    showNotice(View, "");
    updateHints(View, Pads.Keys);
    // False when nothing needed drawing as well as when showScreen showed nothing.
    const bool shown = (screen.Changed || View.NeedsShowing) && showScreen(View, screen);
    // The stop signals are looked at inside keepPace, so a host that does not keep pace notices
    // them only in keepAlive.
    if (KeepsPace)
        keepPace(*this, gameSeconds);
    return shown;
}

// Held moves do not repeat while game time stands still.
void SdlHost::keepAlive(const Screen& screen, double gameSeconds, const std::string& notice) {
    if (stopRequested(Signals))
        throw QuitRequested{};
    takeEvents(*this, screen, KeptKeys, gameSeconds);
    showNotice(View, notice);
    // Redraws only for the window's sake; screen.Changed is left for the next frame to act on.
    if (View.NeedsShowing)
        showScreen(View, screen);
}

// The answers reach the hints at the next frame, through updateHints.
void SdlHost::pageWaits(const PageAnswers& answers) {
    ::pageWaits(Pads.Keys, answers);
}

// The game's time is ignored in favour of the local clock.
double SdlHost::secondsSinceMidnight(double) {
    return localSecondsSinceMidnight();
}
