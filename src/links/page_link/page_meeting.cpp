#include "links/page_link/page_meeting.hpp"

#include "links/page_link/page_link.hpp"

namespace net {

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
    return joinOnLink(std::move(link), version, address.find("/join/") != std::string_view::npos);
}

} // namespace net
