#include "hosts/web/waiting_notice.hpp"

#include <emscripten.h>

#include "hosts/web/web_host.hpp"

namespace {

EM_JS(void, showWaiting, (const char* text), {
    if (Module['tamborelShowWaiting'])
        Module['tamborelShowWaiting'](UTF8ToString(text));
});

// Only the canvas's resizing is taken here; the page's other requests wait for the next frame.
EM_JS(bool, takeResized, (), {
    const requests = Module['tamborelRequests'] | 0;
    if (requests & 1)
        Module['tamborelRequests'] = requests & ~1;
    return (requests & 1) != 0;
});

} // namespace

void showWaitingNotice(WebHost& host, const std::string& notice) {
    if (notice == host.ShownWaiting)
        return;
    host.ShownWaiting = notice;
    showWaiting(notice.c_str());
}

// The link's wait sleeps through Asyncify, so the page runs meanwhile: keys typed are kept for
// the next frame, and a resized canvas gets its picture again.
void WebHost::keepAlive(const Screen& screen, double, const std::string& notice) {
    showWaitingNotice(*this, notice);
    if (takeResized())
        View.NeedsShowing = true;
    if (View.NeedsShowing)
        showIfDue(*this, screen);
}
