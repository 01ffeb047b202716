#include "hosts/web/web_host.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "hosts/web/keys_line.hpp"
#include "hosts/web/touch_answers.hpp"
#include "hosts/web/waiting_notice.hpp"
#include "hosts/web/web_gamepads.hpp"
#include "hosts/web/web_keys.hpp"
#include "platform/screen/screen.hpp"
#include "platform/time/local_time.hpp"
#include "platform/time/pacing.hpp"

namespace {

// What the page asked for since the last frame, as bits: the canvas was resized (1), the
// "picture" button was pressed (2), the "save replay" button (4), a touch button or answer was
// tapped (8: it only wakes the game, which takes the tapped keys at every frame), the partner
// control changed (16: Module.tamborelPartners holds the colours the computer plays).
EM_JS(int, takePageRequests, (), {
    const requests = Module['tamborelRequests'] | 0;
    Module['tamborelRequests'] = 0;
    return requests;
});
constexpr int Resized = 1;
constexpr int PictureButton = 2;
constexpr int ReplayButton = 4;
constexpr int PartnerControl = 16;

// Only the canvas's resizing is taken here; the page's other requests wait for the next frame.
EM_JS(bool, takeResized, (), {
    const requests = Module['tamborelRequests'] | 0;
    if (requests & 1)
        Module['tamborelRequests'] = requests & ~1;
    return (requests & 1) != 0;
});

EM_JS(int, partnerColours, (), { return Module['tamborelPartners'] | 0; });

EM_JS(void, offerReplay, (const char* text), { Module['tamborelSaveReplay'](UTF8ToString(text)); });

EM_JS(void, toggleFullscreen, (), { Module['tamborelToggleFullscreen'](); });

// Sleeps that long, or until the page calls Module.tamborelWake (wake.js); true when woken.
EM_JS(bool, sleepUntilWoken, (double milliseconds), {
    return Asyncify.handleSleep(function(wakeUp) {
        const timer = setTimeout(
            function() {
                Module['tamborelWake'] = null;
                wakeUp(false);
            },
            milliseconds);
        Module['tamborelWake'] = function() {
            Module['tamborelWake'] = null;
            clearTimeout(timer);
            // After the event that woke the game has run its course.
            Promise.resolve().then(function() { wakeUp(true); });
        };
    });
});

EM_JS(void, wakeGame, (), {
    if (Module['tamborelWake'])
        Module['tamborelWake']();
});

// The touch controls (touch.js): what the page answers to, the buttons' keys, and the keys
// tapped since the last look, as hexadecimal values.
EM_JS(void, showTouchAnswers, (const char* text),
      { Module['tamborelTouch'].showAnswers(UTF8ToString(text)); });
EM_JS(void, showTouchKeys, (const char* text),
      { Module['tamborelTouch'].showKeys(UTF8ToString(text)); });
EM_JS(void, takeTouchedKeys, (char* buffer, int size), {
    const list = Module['tamborelTouch'].take(size - 1);
    for (let i = 0; i < list.length; ++i)
        HEAPU8[buffer + i] = list.charCodeAt(i);
    HEAPU8[buffer + list.length] = 0;
});
// Keys typed into the touch controls' text field reach the game through the field alone.
EM_JS(bool, typingInField, (), { return Module['tamborelTouch'].typing(); });

EM_JS(void, showKeysLine, (const char* text), { Module['tamborelShowKeys'](UTF8ToString(text)); });
EM_JS(void, showCaption, (const char* caption),
      { Module['tamborelShowCaption'](UTF8ToString(caption)); });

// Called when the browser next draws the page: from then on the screen may be shown again.
EM_BOOL onAnimationFrame(double, void* userData) {
    static_cast<WebHost*>(userData)->AwaitingPaint = false;
    return EM_FALSE;
}

// Runs inside the browser's key event, so that the fullscreen request counts as the player's.
EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* userData) {
    auto& host = *static_cast<WebHost*>(userData);
    if (typingInField())
        return EM_FALSE;
    const KeyOutcome outcome =
        translateKey({event->key, event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0});
    switch (outcome.Action) {
    case PageKey::ToggleFullscreen:
        if (!event->repeat)
            toggleFullscreen();
        break;
    case PageKey::Screenshot:
        if (!event->repeat)
            host.ScreenshotWanted = true;
        break;
    case PageKey::None:
        // One key answers a page still being drawn, as one tap does.
        for (int i = outcome.Value.empty() ? 0 : timesToType(host.Waiting, outcome.Value); i > 0;
             --i)
            host.Typed.push_back(outcome.Value);
        break;
    }
    wakeGame();
    return outcome.TakenFromPage ? EM_TRUE : EM_FALSE;
}

// What was tapped, as much as the buffer holds at a time.
void takeTouchKeys(WebHost& host) {
    std::array<char, 256> list{};
    do {
        takeTouchedKeys(list.data(), static_cast<int>(list.size()));
        for (std::string& key : touchKeysFrom(list.data()))
            host.Typed.push_back(std::move(key));
    } while (list[0] != 0);
}

double realSeconds() {
    return emscripten_get_now() / 1000.0;
}

} // namespace

WebHost::WebHost() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKeyDown);
}

WebHost::~WebHost() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

bool showIfDue(WebHost& host, const Screen& screen) {
    if (!(screen.Changed || host.View.NeedsShowing) || host.AwaitingPaint ||
        !showScreen(host.View, screen))
        return false;
    host.AwaitingPaint = true;
    emscripten_request_animation_frame(onAnimationFrame, &host);
    return true;
}

// The game time up to which the host may sleep: the frame before the screen may change, and
// without a pad at least twice a second, to see one connected.
double stillUntil(const WebHost& host, const Screen& screen, double gameSeconds, bool pending) {
    constexpr double PadLookSeconds = 0.5;
    if (pending || !host.Typed.empty() || host.PadsConnected)
        return gameSeconds;
    const double until = std::min(screen.StillUntil, gameSeconds + PadLookSeconds);
    const double frame = std::floor(until / pacing::FrameSeconds) * pacing::FrameSeconds;
    return std::max(gameSeconds, frame);
}

void keepPace(WebHost& host, const Screen& screen, double gameSeconds, bool shown,
              std::deque<std::string>& keys) {
    const bool pending = (screen.Changed && !shown) || host.View.NeedsShowing;
    const double until = stillUntil(host, screen, gameSeconds, pending);
    const double sleep =
        secondsToSleepUntil(host.Pace, gameSeconds, until, host.SleptThrough, realSeconds());
    // Also when behind: the browser must run between frames to deliver keys and draw.
    const bool woken = sleepUntilWoken(std::floor(sleep * 1000.0));
    const double wokenAt = reachedGameSeconds(host.Pace, realSeconds());
    if (!woken) {
        // The frames slept through pass unlooked at, the one at `until` among them.
        if (until > gameSeconds) {
            host.ResumeAt = until + pacing::FrameSeconds / 2;
            host.SleptThrough = until;
        }
        return;
    }
    if (wokenAt > gameSeconds) {
        host.ResumeAt = wokenAt; // what woke it is taken at the frame of its time
        host.SleptThrough = wokenAt;
        return;
    }
    takeTouchKeys(host);
    while (!host.Typed.empty()) {
        keys.push_back(std::move(host.Typed.front()));
        host.Typed.pop_front();
    }
}

void showPageLines(WebHost& host, const Screen& screen) {
    const std::string keys = keysLineText(host.Pads.Keys.Bindings, host.QuitKey);
    if (keys != host.ShownKeys) {
        host.ShownKeys = keys;
        showKeysLine(keys.c_str());
    }
    const std::string touchKeys = touchBindingsText(host.Pads.Keys.Bindings, host.QuitKey);
    if (touchKeys != host.ShownTouchKeys) {
        host.ShownTouchKeys = touchKeys;
        showTouchKeys(touchKeys.c_str());
    }
    if (screen.Caption != host.ShownCaption) {
        host.ShownCaption = std::string(screen.Caption);
        showCaption(host.ShownCaption.c_str());
    }
}

// Shown before the sleep, as in the window: after it, the picture would come a drawing late.
bool WebHost::frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) {
    showWaitingNotice(ShownWaiting, "");
    // Slept through: nothing was drawn, and what woke the page comes at a later frame.
    if (gameSeconds < ResumeAt && !screen.Changed)
        return false;
    ResumeAt = 0;
    const int requests = takePageRequests();
    if (requests & Resized)
        View.NeedsShowing = true;
    if ((requests & PictureButton) || ScreenshotWanted)
        offerScreenshot(screen);
    ScreenshotWanted = false;
    if ((requests & ReplayButton) && ReplaySoFar)
        offerReplay(ReplaySoFar().c_str());
    if ((requests & PartnerControl) && PartnersWanted)
        PartnersWanted(partnerColours());
    takeTouchKeys(*this);
    const bool keysTaken = !Typed.empty();
    while (!Typed.empty()) {
        keys.push_back(std::move(Typed.front()));
        Typed.pop_front();
    }
    const auto pads = readGamepads();
    PadsConnected = !pads.empty();
    takeGamepads(Pads, pads, gameSeconds, keys);
    showPageLines(*this, screen);
    const bool shown = showIfDue(*this, screen);
    // A key woke the page: the game answers it at once, and the next frame shows the answer.
    if (!keysTaken)
        keepPace(*this, screen, gameSeconds, shown, keys);
    return shown;
}

void WebHost::pageWaits(const PageAnswers& answers) {
    Waiting = answers;
    ::pageWaits(Pads.Keys, answers);
    showTouchAnswers(touchAnswersText(answers).c_str());
}

double WebHost::secondsSinceMidnight(double) {
    return localSecondsSinceMidnight();
}

// The link's wait sleeps through Asyncify, so the page runs meanwhile: keys typed are kept for
// the next frame, and a resized canvas gets its picture again.
void WebHost::keepAlive(const Screen& screen, double, const std::string& notice) {
    showWaitingNotice(ShownWaiting, notice);
    if (takeResized())
        View.NeedsShowing = true;
    if (View.NeedsShowing)
        showIfDue(*this, screen);
}
