#pragma once
#include <deque>
#include <functional>
#include <string>

#include "hosts/web/canvas_view.hpp"
#include "hosts/web/gamepad_changes.hpp"
#include "hosts/web/page_storage.hpp"
#include "platform/host.hpp"
#include "platform/time/real_time_pace.hpp"

// The host of the page: the canvas, the keyboard, gamepads, the clock and real-time pacing. Its
// frame sleeps through Asyncify, so the browser runs between frames.
struct WebHost : Host {
    WebHost();
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    CanvasView View;               // the canvas and its scaled picture
    std::deque<std::string> Typed; // keys pressed since the last frame, oldest first
    bool ScreenshotWanted = false; // F12 or the page's button asked for a picture
    bool AwaitingPaint = false;    // shown in this animation frame: the next show waits
    RealTimePace Pace;             // game time tied to real time
    PageStorage Storage;           // the files' storage the page's tabs share
    WebGamepads Pads;              // gamepads, looked at every frame
    bool PadsConnected = false;    // some pad was there at the last look
    double ResumeAt = 0; // after a long sleep: frames before this game time pass without a look
    // Real time was slept to this game time: a frame before it that a key changed (a replay's,
    // the partner's, the other player's) is behind by the sleep alone, and catches up.
    double SleptThrough = 0;
    const std::string* QuitKey = nullptr; // for the keys line, beside the bindings in Pads
    std::string ShownKeys;                // the keys line as the page shows it
    std::string ShownTouchKeys;           // the touch buttons' keys as the page has them
    std::string ShownCaption;             // the tab's title as the game set it, empty: the game's
    std::string ShownWaiting;             // the waiting notice the page shows, empty: none
    PageAnswers Waiting;                  // what the page waiting now answers to
    std::function<std::string()> ReplaySoFar; // the replay the page's button saves, when recording
    // The colours the page's control gives the computer (1 red, 2 purple), when it changed.
    std::function<void(int)> PartnersWanted;

    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override;
    double secondsSinceMidnight(double gameSeconds) override;
    void pageWaits(const PageAnswers& answers) override;
    // Shows the notice beside the picture until the next frame.
    void keepAlive(const Screen& screen, double gameSeconds, const std::string& notice) override;
};

// Shows the screen when it changed and the browser has drawn the last one; true when shown.
bool showIfDue(WebHost& host, const Screen& screen);
// Sleeps while game time is ahead of real time, and always long enough for the browser to run;
// while the screen stays still, until the frame before it may change. A key, a request of the
// page or a gamepad connected wakes it at once.
// Keys that woke it at this frame's time are added to `keys`.
void keepPace(WebHost& host, const Screen& screen, double gameSeconds, bool shown,
              std::deque<std::string>& keys);
