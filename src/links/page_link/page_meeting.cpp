/*
 * Opens a link from the page, runs the meeting over it, and equips the resulting NetworkStart with
 * a way to dial again should the link break. Both entry points go through openPageLink and give
 * noGame with a sentence when it fails. Again is set only when the meeting left a Link.
 */
#include "links/page_link/page_meeting.hpp"

#include <emscripten.h>

#include <cmath>

#include "links/page_link/page_link.hpp"

namespace net {

namespace {

// The page dials the desktop host again; a dial refused at once waits out its time.
Redial dialAgain(std::string address) {
    // The closure owns its address, because it is called long after the caller's strings are gone.
    return [address = std::move(address)](double seconds) -> std::unique_ptr<Transport> {
        const double until = emscripten_get_now() + seconds * 1000;
        std::string problem;
        std::unique_ptr<Transport> link = openPageLink(address, problem, seconds);
        // With 5 seconds given and a refusal after 1, it sleeps the other 4, so a caller that
        // retries in a loop does not spin.
        const double left = until - emscripten_get_now();
        if (!link && left > 0)
            emscripten_sleep(static_cast<unsigned>(std::ceil(left)));
        return link;
    };
}

// The relay's room an address to join it names ("ws://HOST:PORT/join/CODE"), to come back to.
std::string comeBackAddress(std::string address) {
    // Needs "/join/" in the address: replace throws when the position is npos. joinFromPage checks
    // for it first.
    const std::size_t join = address.rfind("/join/");
    return address.replace(join, 6, "/back/");
}

} // namespace

NetworkStart hostPageViaRelay(std::string_view relayUrl, std::string_view version,
                              const std::filesystem::path& directory, long minimumDelayFrames,
                              const std::function<void(const std::string& room)>& roomOpen) {
    std::string problem;
    // Made before the relay is dialled, so a fault here asks for no room.
    std::optional<HostTerms> terms = hostTerms(version, directory, minimumDelayFrames, problem);
    if (!terms)
        return noGame(problem);
    std::string relay(relayUrl);
    while (!relay.empty() && relay.back() == '/')
        relay.pop_back();
    std::unique_ptr<Transport> link = openPageLink(relay + "/new", problem);
    if (!link)
        return noGame("the relay at " + relay + " cannot be reached");
    std::string room;
    NetworkStart start = welcomeInRelayRoom(std::move(link), std::move(*terms), relay,
                                            [&](const std::string& given) {
                                                // Kept for the address to come back to, which needs
                                                // the code after the meeting is over.
                                                room = given;
                                                roomOpen(given);
                                            });
    // The relay keeps the room for both games when one side's link breaks.
    if (start.Link)
        start.Again = backInRoom(dialAgain(relay + "/back/" + room));
    return start;
}

NetworkStart joinFromPage(std::string_view address, std::string_view version) {
    std::string problem;
    std::unique_ptr<Transport> link = openPageLink(address, problem);
    if (!link)
        return noGame(problem);
    const bool room = address.find("/join/") != std::string_view::npos;
    NetworkStart start = joinOnLink(std::move(link), version, room);
    if (start.Link)
        start.Again = room ? backInRoom(dialAgain(comeBackAddress(std::string(address))))
                           : dialAgain(std::string(address));
    return start;
}

} // namespace net
