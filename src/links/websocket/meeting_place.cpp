#include "links/websocket/meeting_place.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include "links/websocket/websocket_link.hpp"

namespace net {

std::string addressesToGive(unsigned short port) {
    std::string found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
                continue;
            char text[INET_ADDRSTRLEN] = {};
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
            if (std::string_view(text).rfind("127.", 0) == 0)
                continue;
            found += (found.empty() ? "" : " or ") + std::string(text) + ":" + std::to_string(port);
        }
        freeifaddrs(list);
    }
    return found.empty() ? "127.0.0.1:" + std::to_string(port) : found;
}

NetworkStart hostGame(unsigned short port, std::string_view version,
                      const std::filesystem::path& directory, long minimumDelayFrames,
                      const Notice& say) {
    std::string problem;
    std::optional<HostTerms> terms = hostTerms(version, directory, minimumDelayFrames, problem);
    if (!terms)
        return noGame(problem);
    std::unique_ptr<Transport> link = waitForGuest(
        port,
        [&](unsigned short bound) {
            say("Waiting for the other player. Give them this address: " + addressesToGive(bound));
        },
        problem);
    if (!link)
        return noGame(problem);
    return welcomeOnLink(std::move(link), *terms);
}

NetworkStart hostGameViaRelay(std::string_view relayAddress, std::string_view version,
                              const std::filesystem::path& directory, long minimumDelayFrames,
                              const Notice& say) {
    std::string problem;
    std::optional<HostTerms> terms = hostTerms(version, directory, minimumDelayFrames, problem);
    if (!terms)
        return noGame(problem);
    const std::string relay = relayHostAndPort(relayAddress);
    std::unique_ptr<Transport> link = connectToGame("ws://" + relay + "/new", problem);
    if (!link)
        return noGame(problem);
    return welcomeInRelayRoom(
        std::move(link), std::move(*terms), relay, [&](const std::string& room) {
            say("Waiting for the other player. Give them this address: ws://" + relay + "/join/" +
                room);
        });
}

NetworkStart joinGame(std::string_view address, std::string_view version) {
    std::string problem;
    std::unique_ptr<Transport> link = connectToGame(address, problem);
    if (!link)
        return noGame(problem);
    return joinOnLink(std::move(link), version, address.find("/join/") != std::string_view::npos);
}

} // namespace net
