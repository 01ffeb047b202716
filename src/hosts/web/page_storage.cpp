/*
 * Passes the file-sharing calls on to the page's JavaScript. Waiting for a lock or for storage
 * suspends the C++ through Asyncify, so callers see plain blocking calls. Where tamborelFiles is
 * not set, locking and keeping report success and releasing does nothing.
 */
#include "hosts/web/page_storage.hpp"

#include <emscripten.h>

namespace {

EM_JS(bool, takeTabsLock, (), {
    const files = Module['tamborelFiles'];
    if (!files)
        return true;
    return Asyncify.handleSleep(function(wakeUp) { files.lock().then(wakeUp); });
});
EM_JS(void, releaseTabsLock, (), {
    const files = Module['tamborelFiles'];
    if (files)
        files.release();
});
EM_JS(bool, keepInStorage, (const char* path), {
    const files = Module['tamborelFiles'];
    if (!files)
        return true;
    const name = UTF8ToString(path);
    return Asyncify.handleSleep(function(wakeUp) { files.keep(name).then(wakeUp); });
});

} // namespace

bool PageStorage::keepOut() {
    return takeTabsLock();
}

void PageStorage::letIn() {
    releaseTabsLock();
}

bool PageStorage::keep(const std::filesystem::path& path) {
    return keepInStorage(path.c_str());
}
