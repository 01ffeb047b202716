#include <emscripten.h>

#include "hosts/web/web_host.hpp"
#include "platform/files/file_bytes.hpp"
#include "programs/page/web_replay.hpp"

// The page has loaded the two files from the browser's storage into this directory.
constexpr const char* FilesDirectory = "/tamborel";

EM_JS(void, tellGameEnded, (), { Module['tamborelGameEnded'](); });
// So that the page refuses a larger file before reading it.
EM_JS(void, tellMostFileBytes, (double bytes), { Module['tamborelMostFileBytes'] = bytes; });

int main() {
    tellMostFileBytes(static_cast<double>(MostFileBytes));
    try {
        WebHost host;
        runOnPage(host, FilesDirectory);
    } catch (const QuitRequested&) {
    }
    tellGameEnded();
    return 0;
}
