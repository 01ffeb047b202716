/*
 * Sets up a two-player game before play starts, on the host's side directly or through a relay,
 * and on the guest's. Both host paths read their terms first, so a failure there ends them before
 * anything listens or dials. Each path then gets a link, hands it to the shared meeting code, and
 * returns a NetworkStart. A start that has a link also gets Again, the callable that fetches a new
 * link if this one breaks: a direct host waits at its open door, the others dial.
 */
#include "links/websocket/meeting_place.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include "around/network/game_address.hpp"
#include "around/network/room_code.hpp"
#include "links/websocket/guest_door.hpp"
#include "links/websocket/websocket_link.hpp"
#include <chrono>
#include <thread>

namespace net {

namespace {

constexpr double WaitStepSeconds = 0.1;

// Seconds on a clock that never steps back, so only differences between two readings mean
// anything.
double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// An address a friend elsewhere could use: not this machine's own, nor one valid on one link.
std::optional<std::string> reachableAddress(const sockaddr* address, bool v4, bool v6) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET && v4) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        if (std::string_view(text).starts_with("127."))
            return std::nullopt;
        return std::string(text);
    }
    if (address->sa_family == AF_INET6 && v6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(address);
        // A link-local address would also need the interface's scope, which the text from
        // inet_ntop lacks.
        if (IN6_IS_ADDR_LOOPBACK(&in->sin6_addr) || IN6_IS_ADDR_LINKLOCAL(&in->sin6_addr) ||
            IN6_IS_ADDR_V4MAPPED(&in->sin6_addr))
            return std::nullopt;
        inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
        return std::string(text);
    }
    // Reached for a family the host does not listen on, and for interface entries that are not IP
    // at all.
    return std::nullopt;
}

// A sentence as the reason of a refusal line: "the other game did not answer".
std::string asReason(std::string sentence) {
    // A second capital marks an abbreviation, left as it is: "The relay" becomes "the relay", but
    // "IP" stays "IP".
    if (!sentence.empty() && sentence.front() >= 'A' && sentence.front() <= 'Z' &&
        !(sentence.size() > 1 && sentence[1] >= 'A' && sentence[1] <= 'Z'))
        sentence.front() = static_cast<char>(sentence.front() - 'A' + 'a');
    if (!sentence.empty() && sentence.back() == '.')
        sentence.pop_back();
    return sentence;
}

// The host's door stays open for its guest, whose link may break: a new link is a guest that
// comes to it (the network host checks that it is its own).
Redial waitAtDoor(std::shared_ptr<GuestDoor> door) {
    // The closure shares ownership of the door, which keeps it listening after hostGame has
    // returned.
    return [door = std::move(door)](double seconds) -> std::unique_ptr<Transport> {
        std::optional<Arrival> guest = door->nextGuest(seconds);
        return guest ? std::move(guest->Link) : nullptr;
    };
}

// The guest dials the host's address again; a dial refused at once waits out its time.
Redial dialAgain(std::string address) {
    return [address = std::move(address)](double seconds) -> std::unique_ptr<Transport> {
        const double until = steadyNow() + seconds;
        std::string problem;
        std::unique_ptr<Transport> link = connectToGame(address, seconds, problem);
        // Without the sleep, a caller that redials in a loop would spin on a refused connection.
        // With 2 s given and a refusal after 0.5 s, it sleeps 1.5 s; a dial that overran its time
        // sleeps none.
        if (!link)
            std::this_thread::sleep_for(
                std::chrono::duration<double>(std::max(0.0, until - steadyNow())));
        return link;
    };
}

} // namespace

std::string addressesToGive(const std::string& address, unsigned short port,
                            const std::string& code) {
    const std::string tail = "/" + code;
    const bool v4 = address.empty() || address == "0.0.0.0";
    const bool v6 = address.empty() || address == "::";
    if (!v4 && !v6)
        return hostAndPort(address, std::to_string(port)) + tail;
    std::string found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            // An interface may have no address, and reachableAddress reads through the pointer
            // unchecked.
            if (!entry->ifa_addr)
                continue;
            if (const std::optional<std::string> text = reachableAddress(entry->ifa_addr, v4, v6))
                found +=
                    (found.empty() ? "" : " or ") + hostAndPort(*text, std::to_string(port)) + tail;
        }
        freeifaddrs(list);
    }
    // With no usable interface, or when the list cannot be read, the loopback address still lets a
    // second game on this machine join; IPv4 is preferred when both are listened on.
    return found.empty() ? hostAndPort(v4 ? "127.0.0.1" : "::1", std::to_string(port)) + tail
                         : found;
}

NetworkStart hostGame(const HostPlace& place, std::string_view version,
                      const std::filesystem::path& directory, long minimumDelayFrames,
                      const Notice& say, const HostWaiting& waiting) {
    std::string problem;
    std::optional<HostTerms> terms = hostTerms(version, directory, minimumDelayFrames, problem);
    if (!terms)
        return noGame(problem);
    const std::optional<std::string> code = newRoomCode();
    if (!code)
        return noGame("no code can be drawn for the game: the system gives no random bytes");
    // The door outlives the meeting, open for the guest whose link breaks.
    const Refusal refused = [say](const std::string& from, const std::string& reason) {
        // `say` is captured by copy because the door keeps this callback beyond the call.
        say("a connection from " + from + " was refused: " + reason);
    };
    auto door = std::make_shared<GuestDoor>(
        DoorTerms{place.Address, place.Port, *code, place.StrangerSeconds}, refused);
    if (!door->open(problem))
        return noGame(problem);
    say("Listening on port " + std::to_string(door->port()) + " of " + door->where() +
        ": whoever can reach it may connect, and only the one with the code is let in.");
    // The port is asked of the door, since place.Port may be 0 and the real one is known only once
    // it listens.
    const std::string toGive = addressesToGive(place.Address, door->port(), *code);
    say("Waiting for the other player. Give them this address: " + toGive);
    if (waiting.Told)
        waiting.Told(toGive);
    // Short waits let Meanwhile run between them. A guest whose meeting fails is reported and the
    // loop goes on, so only a successful meeting returns from here.
    for (;;) {
        std::optional<Arrival> guest = door->nextGuest(WaitStepSeconds);
        if (!guest) {
            if (waiting.Meanwhile)
                waiting.Meanwhile();
            continue;
        }
        // The terms are not moved, as a later guest may need them again.
        NetworkStart start = welcomeOnLink(std::move(guest->Link), *terms);
        if (start.Link) {
            start.Again = waitAtDoor(door);
            return start;
        }
        refused(guest->From, asReason(start.Problem));
    }
}

NetworkStart hostGameViaRelay(std::string_view relayAddress, std::string_view version,
                              const std::filesystem::path& directory, long minimumDelayFrames,
                              const Notice& say, const HostWaiting& waiting) {
    std::string problem;
    std::optional<HostTerms> terms = hostTerms(version, directory, minimumDelayFrames, problem);
    if (!terms)
        return noGame(problem);
    const std::string relay = relayHostAndPort(relayAddress);
    std::unique_ptr<Transport> link =
        connectToGame("ws://" + relay + "/new", GuestMeetingSeconds, problem);
    if (!link)
        return noGame(problem);
    std::string given;
    // The room's name arrives through the callback while this call runs; `given` keeps it for the
    // redial below.
    NetworkStart start = welcomeInRelayRoom(
        std::move(link), std::move(*terms), relay,
        [&](const std::string& room) {
            given = room;
            const std::string toGive = "ws://" + relay + "/join/" + room;
            say("Waiting for the other player. Give them this address: " + toGive);
            if (waiting.Told)
                waiting.Told(toGive);
        },
        waiting.Meanwhile);
    // Redialling goes to the room already given, not to "/new", which would leave the other player
    // in the old one.
    if (start.Link)
        start.Again = backInRoom(dialAgain(roomToComeBackTo(relay, given)));
    return start;
}

NetworkStart joinGame(std::string_view address, std::string_view version,
                      const std::function<void()>& meanwhile) {
    // Connecting and meeting share one allowance: if connecting takes 4 s, the meeting gets
    // GuestMeetingSeconds less 4.
    const double started = steadyNow();
    std::string problem;
    std::unique_ptr<Transport> link =
        connectToGame(address, GuestMeetingSeconds, problem, meanwhile);
    if (!link)
        return noGame(problem);
    // Dereferenced without a check because connectToGame returns no link for an address it cannot
    // read.
    const bool room = readGameAddress(address)->RelayRoom;
    NetworkStart start = joinOnLink(std::move(link), version, room,
                                    GuestMeetingSeconds - (steadyNow() - started), meanwhile);
    // A relay guest returns by the room's own come-back address; a direct guest dials the same
    // address again, where the host's door still listens. The address is copied into a string
    // because the closure outlives the caller's view.
    if (start.Link && room)
        start.Again = backInRoom(
            dialAgain(roomToComeBackTo(address, codeInPath(readGameAddress(address)->Path))));
    else if (start.Link)
        start.Again = dialAgain(std::string(address));
    return start;
}

} // namespace net
