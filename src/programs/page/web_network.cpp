/*
 * Meets a friend for a network game on the page, passing wishes, addresses and outcomes between
 * C++ and the page's script. meetOnPage asks for the wish, fetches the address, joins or hosts,
 * then reports success or the problem to the page. The address is held on the JavaScript side, so
 * the wish must be asked for before the address is read.
 */
#include "programs/page/web_network.hpp"

#include <emscripten.h>

#include <string>

#include "links/page_link/page_meeting.hpp"

#ifndef TAMBOREL_WEB_RELAY
#define TAMBOREL_WEB_RELAY ""
#endif

namespace {

// What the page asks for (network_page.js): 0 nothing, 1 join, 2 host through a relay; the
// address (the relay's: this build's when the link names none) is then held for the game.
EM_JS(int, networkWish, (const char* buildRelay),
      { return Module['tamborelNetworkWish'](UTF8ToString(buildRelay)); });
EM_JS(int, networkAddressLength, (), { return lengthBytesUTF8(Module['tamborelNetworkAddress']); });
EM_JS(void, takeNetworkAddress, (char* into, int size),
      { stringToUTF8(Module['tamborelNetworkAddress'], into, size); });
EM_JS(void, tellRoomOpen, (const char* room), { Module['tamborelRoomOpen'](UTF8ToString(room)); });
EM_JS(void, tellMet, (bool host), { Module['tamborelNetworkMet'](host); });
EM_JS(void, tellNoGame, (const char* problem),
      { Module['tamborelNetworkFailed'](UTF8ToString(problem)); });
EM_JS(void, tellNetworkNews, (const char* text),
      { Module['tamborelNetworkSays'](UTF8ToString(text)); });

// These must match the numbers networkWish returns from the page's script.
constexpr int Join = 1;
constexpr int HostViaRelay = 2;

std::string networkAddress() {
    // One byte more for the NUL stringToUTF8 writes: a 9-byte address takes a buffer of 10, and
    // pop_back brings it back to 9.
    std::string address(static_cast<std::size_t>(networkAddressLength()) + 1, '\0');
    takeNetworkAddress(address.data(), static_cast<int>(address.size()));
    address.pop_back();
    return address;
}

} // namespace

net::NetworkStart meetOnPage(std::string_view version, const std::filesystem::path& files) {
    const int wish = networkWish(TAMBOREL_WEB_RELAY);
    // With nothing asked for, the page hears neither of success nor of failure.
    if (wish != Join && wish != HostViaRelay)
        return {};
    const std::string address = networkAddress();
    net::NetworkStart start =
        wish == Join
            ? net::joinFromPage(address, version)
            : net::hostPageViaRelay(address, version, files, 1,
                                    [](const std::string& room) { tellRoomOpen(room.c_str()); });
    // The link alone decides the outcome; a failed start is still returned, without one.
    if (start.Link)
        tellMet(wish == HostViaRelay);
    else
        tellNoGame(start.Problem.c_str());
    return start;
}

net::Notice pageNotice() {
    return [](const std::string& text) { tellNetworkNews(text.c_str()); };
}
