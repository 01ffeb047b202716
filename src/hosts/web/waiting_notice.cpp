/*
 * Hands the page a notice only when it differs from the last one, so a caller may repeat it every
 * frame.
 */
#include "hosts/web/waiting_notice.hpp"

#include <emscripten.h>

namespace {

EM_JS(void, showWaiting, (const char* text), {
    if (Module['tamborelShowWaiting'])
        Module['tamborelShowWaiting'](UTF8ToString(text));
});

} // namespace

void showWaitingNotice(std::string& shown, const std::string& notice) {
    if (notice == shown)
        return;
    shown = notice;
    showWaiting(notice.c_str());
}
