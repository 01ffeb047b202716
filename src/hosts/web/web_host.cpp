#include "hosts/web/web_host.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "hosts/web/web_gamepads.hpp"
#include "hosts/web/web_keys.hpp"
#include "platform/screen/screen.hpp"
#include "platform/time/local_time.hpp"

namespace {

// What the page asked for since the last frame, as bits: the canvas was resized (1), the
// "picture" button was pressed (2).
EM_JS(int, takePageRequests, (), {
    const requests = Module['tamborelRequests'] | 0;
    Module['tamborelRequests'] = 0;
    return requests;
});
constexpr int Resized = 1;
constexpr int PictureButton = 2;

EM_JS(void, toggleFullscreen, (), { Module['tamborelToggleFullscreen'](); });

// Called when the browser next draws the page: from then on the screen may be shown again.
EM_BOOL onAnimationFrame(double, void* userData) {
    static_cast<WebHost*>(userData)->AwaitingPaint = false;
    return EM_FALSE;
}

// Runs inside the browser's key event, so that the fullscreen request counts as the player's.
EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* userData) {
    auto& host = *static_cast<WebHost*>(userData);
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
        if (!outcome.Value.empty())
            host.Typed.push_back(outcome.Value);
        break;
    }
    return outcome.TakenFromPage ? EM_TRUE : EM_FALSE;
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

void keepPace(WebHost& host, double gameSeconds) {
    const double seconds = secondsToSleep(host.Pace, gameSeconds, realSeconds());
    // Also when behind: the browser must run between frames to deliver keys and draw.
    emscripten_sleep(static_cast<unsigned>(std::floor(seconds * 1000.0)));
}

// Shown before the sleep, as in the window: after it, the picture would come a drawing late.
bool WebHost::frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) {
    const int requests = takePageRequests();
    if (requests & Resized)
        View.NeedsShowing = true;
    if ((requests & PictureButton) || ScreenshotWanted)
        offerScreenshot(screen);
    ScreenshotWanted = false;
    while (!Typed.empty()) {
        keys.push_back(std::move(Typed.front()));
        Typed.pop_front();
    }
    takeGamepads(Pads, readGamepads(), gameSeconds, keys);
    const bool shown = showIfDue(*this, screen);
    keepPace(*this, gameSeconds);
    return shown;
}

void WebHost::pageWaits(const PageAnswers& answers) {
    ::pageWaits(Pads.Keys, answers);
}

double WebHost::secondsSinceMidnight(double) {
    return localSecondsSinceMidnight();
}
