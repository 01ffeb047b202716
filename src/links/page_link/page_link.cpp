#include "links/page_link/page_link.hpp"

#include <emscripten.h>
#include <emscripten/websocket.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "around/network/message.hpp"

namespace net {

namespace {

// Sleeps at most that long, until the link's news wakes it (a message, the open or the close).
EM_JS(void, waitForLink, (double milliseconds), {
    return Asyncify.handleSleep(function(wakeUp) {
        const timer = setTimeout(
            function() {
                Module['tamborelLinkNews'] = null;
                wakeUp();
            },
            milliseconds);
        Module['tamborelLinkNews'] = function() {
            Module['tamborelLinkNews'] = null;
            clearTimeout(timer);
            Promise.resolve().then(function() { wakeUp(); });
        };
    });
});

// Wakes a receive that waits, and with `game` the game's own sleep between frames
// (web_host.cpp), so that the other side's keys are played as soon as they come.
EM_JS(void, tellLinkNews, (bool game), {
    if (Module['tamborelLinkNews'])
        Module['tamborelLinkNews']();
    if (game && Module['tamborelWake'])
        Module['tamborelWake']();
});

// Only keys, or news of the link, cut the game's sleep short: a woken frame does not sleep its
// time out, so waking it at every frame of the other side would run both games ahead.
bool wakesTheGame(const std::string& bytes) {
    const ReadResult read = decodeMessage(bytes);
    if (!read.Read)
        return true;
    const MessageKind kind = read.Read->Kind;
    return (kind != MessageKind::Frame && kind != MessageKind::Check) || !read.Read->Keys.empty();
}

// What the browser's WebSocket would throw at, rather than fail calmly: 1 an address it cannot
// read, 2 a plain ws:// address elsewhere than this machine from a page served over https.
EM_JS(int, addressRefused, (const char* url), {
    let address;
    try {
        address = new URL(UTF8ToString(url));
    } catch (unreadable) {
        return 1;
    }
    if ((address.protocol != 'ws:' && address.protocol != 'wss:') || address.hash)
        return 1;
    const here = [ 'localhost', '127.0.0.1', '[::1]' ];
    if (location.protocol == 'https:' && address.protocol == 'ws:' &&
        here.indexOf(address.hostname) < 0)
        return 2;
    return 0;
});

// Whether a relay answers at `relay` ("ws://HOST:PORT") within five seconds: 1 it does, 0 it
// refused, 2 no answer. A room asked for and left at once is all it costs the relay.
EM_JS(int, relayAnswers, (const char* relay), {
    return Asyncify.handleSleep(function(wakeUp) {
        let told = false;
        let socket = null;
        const tell = function(answer) {
            if (told)
                return;
            told = true;
            clearTimeout(timer);
            if (socket)
                socket.close();
            Promise.resolve().then(function() { wakeUp(answer); });
        };
        const timer = setTimeout(
            function() { tell(2); }, 5000);
        try {
            socket = new WebSocket(UTF8ToString(relay) + '/new');
        } catch (unreachable) {
            tell(0);
            return;
        }
        socket.onopen = function() {
            tell(1);
        };
        socket.onerror = function() {
            tell(0);
        };
    });
});

// The relay's own address when `url` is one of a relay's: "ws://HOST:PORT/join/CODE",
// ".../back/CODE" or ".../new".
std::string relayOf(const std::string& url) {
    for (const char* room : {"/join/", "/back/"})
        if (const std::size_t at = url.rfind(room); at != std::string::npos)
            return url.substr(0, at);
    if (url.size() > 4 && url.ends_with("/new"))
        return url.substr(0, url.size() - 4);
    return {};
}

// The relay's close code when the other's link broke and the room waits for both to come back.
constexpr unsigned short RelayComeBack = 4002;
// The browser's code for a link that ended without a close frame.
constexpr unsigned short EndedWithoutWord = 1006;

struct PageLink : Transport {
    EMSCRIPTEN_WEBSOCKET_T Socket = 0;
    std::deque<std::string> Inbox;
    bool Open = false;
    bool Gone = false;
    bool Closed = false;          // closed by this side
    std::string Relay;            // the relay's address, when the link goes through one
    std::string CloseReason;      // what the other end said as it closed, if anything
    unsigned short CloseCode = 0; // the other end's, when it closed the link
    bool Looked = false;          // the relay was looked at once the link went
    std::string Why;

    std::string whyGone() override {
        if (Looked || Closed || Relay.empty())
            return Why;
        Looked = true;
        if (!CloseReason.empty())
            Why = "The relay closed the link: " + CloseReason + ".";
        else if (const int answer = relayAnswers(Relay.c_str()); answer != 1)
            Why = answer == 0 ? "The relay has stopped." : "The link to the relay is gone.";
        return Why;
    }

    // A relay's room waits for both games after a link broke, and a link to a relay that ended
    // without a word may come back; a relay that stopped or closed it for a reason of its own, not.
    bool mayComeBack() override {
        return Relay.empty() || CloseCode == 0 || CloseCode == RelayComeBack ||
               CloseCode == EndedWithoutWord;
    }

    ~PageLink() override {
        close();
        if (Socket > 0)
            emscripten_websocket_delete(Socket);
    }

    bool send(std::string_view message) override {
        if (Gone || !Open)
            return false;
        std::string bytes(message);
        if (emscripten_websocket_send_binary(Socket, bytes.data(),
                                             static_cast<uint32_t>(bytes.size())) !=
            EMSCRIPTEN_RESULT_SUCCESS)
            Gone = true;
        return !Gone;
    }

    Received receive(std::string& into, double seconds) override {
        const double deadline = emscripten_get_now() + std::max(0.0, seconds) * 1000;
        while (Inbox.empty() && !Gone) {
            const double left = deadline - emscripten_get_now();
            if (left <= 0)
                break;
            waitForLink(std::ceil(left));
        }
        if (!Inbox.empty()) {
            into = std::move(Inbox.front());
            Inbox.pop_front();
            return Received::Message;
        }
        return Gone ? Received::Closed : Received::Nothing;
    }

    void close() override {
        Closed = true;
        if (Gone)
            return;
        Gone = true;
        emscripten_websocket_close(Socket, 1000, "");
    }
};

EM_BOOL onOpen(int, const EmscriptenWebSocketOpenEvent*, void* link) {
    static_cast<PageLink*>(link)->Open = true;
    tellLinkNews(false);
    return EM_TRUE;
}

EM_BOOL onMessage(int, const EmscriptenWebSocketMessageEvent* event, void* link) {
    auto& page = *static_cast<PageLink*>(link);
    // A text comes with its end mark. A message larger than any the game sends is kept long
    // enough for the reader to refuse it.
    const uint32_t length =
        event->isText && event->numBytes > 0 ? event->numBytes - 1 : event->numBytes;
    const uint32_t bytes = std::min<uint32_t>(length, MaxMessageBytes + 1);
    if (page.Gone)
        return EM_TRUE;
    page.Inbox.emplace_back(reinterpret_cast<const char*>(event->data), bytes);
    tellLinkNews(wakesTheGame(page.Inbox.back()));
    return EM_TRUE;
}

EM_BOOL onClose(int, const EmscriptenWebSocketCloseEvent* event, void* link) {
    auto& page = *static_cast<PageLink*>(link);
    if (!page.Closed)
        page.CloseCode = event->code;
    // The other's link broke and the room waits: the game says how that ends.
    if (!page.Gone && event->code != RelayComeBack)
        page.CloseReason = std::string(event->reason, strnlen(event->reason, sizeof event->reason));
    page.Gone = true;
    tellLinkNews(true);
    return EM_TRUE;
}

EM_BOOL onError(int, const EmscriptenWebSocketErrorEvent*, void* link) {
    static_cast<PageLink*>(link)->Gone = true;
    tellLinkNews(true);
    return EM_TRUE;
}

} // namespace

std::unique_ptr<Transport> openPageLink(std::string_view url, std::string& problem,
                                        double seconds) {
    const std::string address(url);
    if (!emscripten_websocket_is_supported()) {
        problem = "this browser has no WebSockets";
        return nullptr;
    }
    const int refused = address.rfind("ws://", 0) != 0 && address.rfind("wss://", 0) != 0
                            ? 1
                            : addressRefused(address.c_str());
    if (refused == 1) {
        problem = "'" + address + "' is not an address: give ws://HOST:PORT";
        return nullptr;
    }
    if (refused == 2) {
        problem = "a page served over https reaches only wss:// addresses, not " + address;
        return nullptr;
    }
    auto link = std::make_unique<PageLink>();
    link->Relay = relayOf(address);
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = address.c_str();
    attributes.createOnMainThread = EM_TRUE;
    link->Socket = emscripten_websocket_new(&attributes);
    if (link->Socket <= 0) {
        problem = "'" + address + "' cannot be reached from this page";
        link->Gone = true;
        return nullptr;
    }
    emscripten_websocket_set_onopen_callback(link->Socket, link.get(), onOpen);
    emscripten_websocket_set_onmessage_callback(link->Socket, link.get(), onMessage);
    emscripten_websocket_set_onclose_callback(link->Socket, link.get(), onClose);
    emscripten_websocket_set_onerror_callback(link->Socket, link.get(), onError);
    const double deadline = emscripten_get_now() + seconds * 1000;
    while (!link->Open && !link->Gone && emscripten_get_now() < deadline)
        waitForLink(std::ceil(deadline - emscripten_get_now()));
    if (!link->Open) {
        problem = "cannot reach " + address;
        return nullptr;
    }
    return link;
}

} // namespace net
