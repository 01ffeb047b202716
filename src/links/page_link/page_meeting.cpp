#include "links/page_link/page_meeting.hpp"

#include <emscripten.h>

#include <cmath>

#include "links/page_link/page_link.hpp"

namespace net {

namespace {

// The page dials the desktop host again; a dial refused at once waits out its time.
Redial dialAgain(std::string address) {
    return [address = std::move(address)](double seconds) -> std::unique_ptr<Transport> {
        const double until = emscripten_get_now() + seconds * 1000;
        std::string problem;
        std::unique_ptr<Transport> link = openPageLink(address, problem, seconds);
        const double left = until - emscripten_get_now();
        if (!link && left > 0)
            emscripten_sleep(static_cast<unsigned>(std::ceil(left)));
        return link;
    };
}

} // namespace

NetworkStart hostPageViaRelay(std::string_view relayUrl, std::string_view version,
                              const std::filesystem::path& directory, long minimumDelayFrames,
                              const std::function<void(const std::string& room)>& roomOpen) {
    std::string problem;
    std::optional<HostTerms> terms = hostTerms(version, directory, minimumDelayFrames, problem);
    if (!terms)
        return noGame(problem);
    std::string relay(relayUrl);
    while (!relay.empty() && relay.back() == '/')
        relay.pop_back();
    std::unique_ptr<Transport> link = openPageLink(relay + "/new", problem);
    if (!link)
        return noGame("the relay at " + relay + " cannot be reached");
    return welcomeInRelayRoom(std::move(link), std::move(*terms), relay, roomOpen);
}

NetworkStart joinFromPage(std::string_view address, std::string_view version) {
    std::string problem;
    std::unique_ptr<Transport> link = openPageLink(address, problem);
    if (!link)
        return noGame(problem);
    const bool room = address.find("/join/") != std::string_view::npos;
    NetworkStart start = joinOnLink(std::move(link), version, room);
    // A relay drops the room when one side's link breaks: only a desktop host is dialled again.
    if (start.Link && !room)
        start.Again = dialAgain(std::string(address));
    return start;
}

} // namespace net
