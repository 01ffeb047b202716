/*
 * Sets up a network game from either side and returns it as a NetworkStart, whose Link is empty
 * and Problem filled when it failed. Both ways of hosting read the shared files first, then get a
 * link, by listening or through a relay's room, and finish in welcomeOnLink. Joining connects,
 * agrees on the session and writes the host's files into a new temporary directory, which stays
 * until forgetGuestFiles is called with the result.
 */
#include "hosts/websocket/meeting_place.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <stdlib.h>

#include <chrono>

#include "hosts/network/handshake.hpp"
#include "hosts/websocket/websocket_link.hpp"
#include "platform/files/file_bytes.hpp"
#include "platform/files/whole_file.hpp"
#include "platform/time/local_time.hpp"

namespace net {

namespace {

constexpr const char* ScoresName = "score.txt";
constexpr const char* KeyboardName = "TAMBOREL.CFG";
constexpr std::size_t LongestShared = MostFileBytes + 1024;
constexpr double RelayRoomWaitSeconds = 115; // the relay drops a room idle for two minutes

// Only differences between two readings mean anything; unlike the wall clock, this one never jumps
// back when the time is set.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Starts from a fresh NetworkStart, so the result carries no link or directory from the failed
// attempt.
NetworkStart noGame(std::string problem) {
    NetworkStart start;
    start.Problem = std::move(problem);
    return start;
}

} // namespace

std::string addressesToGive(unsigned short port) {
    std::string found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            // An interface without an address has a null ifa_addr, so that is tested before the
            // family is read.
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

namespace {

// The host's side of the meeting once a link is there.
NetworkStart welcomeOnLink(NetworkStart start, HostTerms& terms) {
    // Taken again now that the guest is here: game time starts from this moment.
    terms.StartOfDay = localSecondsSinceMidnight();
    // On failure the link closes with `start`, which this function owns by value.
    const Meeting met = welcomeGuest(*start.Link, terms);
    if (!met.Met)
        return noGame(met.Problem);
    start.Agreed = met.Agreed;
    return start;
}

bool readHostFiles(const std::filesystem::path& directory, HostTerms& terms) {
    return takeWholeFile(directory / ScoresName, LongestShared, terms.Files.Scores) &&
           takeWholeFile(directory / KeyboardName, LongestShared, terms.Files.Keyboard);
}

} // namespace

NetworkStart hostGame(unsigned short port, std::string_view version,
                      const std::filesystem::path& directory, long minimumDelayFrames,
                      const Notice& say) {
    HostTerms terms{version, 0, {}, minimumDelayFrames, steadySeconds};
    // Read before waiting, so that unreadable files end the attempt before an address is given to
    // anyone.
    if (!readHostFiles(directory, terms))
        return noGame("score.txt or TAMBOREL.CFG cannot be read to be shared");
    std::string problem;
    NetworkStart start;
    start.Link = waitForGuest(
        port,
        [&](unsigned short bound) {
            // The address uses the port handed to this callback, not the one asked for.
            say("Waiting for the other player. Give them this address: " + addressesToGive(bound));
        },
        problem);
    if (!start.Link)
        return noGame(problem);
    return welcomeOnLink(std::move(start), terms);
}

NetworkStart hostGameViaRelay(std::string_view relayAddress, std::string_view version,
                              const std::filesystem::path& directory, long minimumDelayFrames,
                              const Notice& say) {
    HostTerms terms{version, 0, {}, minimumDelayFrames, steadySeconds};
    terms.HelloPatienceSeconds = RelayRoomWaitSeconds;
    if (!readHostFiles(directory, terms))
        return noGame("score.txt or TAMBOREL.CFG cannot be read to be shared");
    std::string relay(relayAddress);
    // The scheme has to go before the cut at the first slash, which would otherwise leave just
    // "ws:". With no slash, find gives npos and the whole text stays.
    if (relay.rfind("ws://", 0) == 0)
        relay = relay.substr(5);
    relay = relay.substr(0, relay.find('/'));
    std::string problem;
    NetworkStart start;
    start.Link = connectToGame("ws://" + relay + "/new", problem);
    if (!start.Link)
        return noGame(problem);
    std::string room;
    // The room's name must be the first message on the link that later carries the guest. The five
    // characters of "room " are skipped below, so "room abc" gives an address ending in /join/abc.
    if (start.Link->receive(room, 10) != Received::Message || room.rfind("room ", 0) != 0)
        return noGame("the relay at " + relay + " gave no room");
    say("Waiting for the other player. Give them this address: ws://" + relay + "/join/" +
        room.substr(5));
    return welcomeOnLink(std::move(start), terms);
}

NetworkStart joinGame(std::string_view address, std::string_view version) {
    std::string problem;
    NetworkStart start;
    start.Link = connectToGame(address, problem);
    if (!start.Link)
        return noGame(problem);
    // Agreed before anything is written, so a failed meeting leaves no directory behind.
    const Meeting met = joinHost(*start.Link, version);
    if (!met.Met)
        return noGame(met.Problem);
    start.Agreed = met.Agreed;
    // mkdtemp replaces the X's in this very string, so afterwards it holds the real path, of a
    // directory open to this user alone.
    std::string pattern = (std::filesystem::temp_directory_path() / "tamborel-guest-XXXXXX");
    if (!mkdtemp(pattern.data()))
        return noGame("cannot make a private directory for the host's files");
    start.GuestDirectory = pattern;
    if (!writeWholeFile(start.GuestDirectory / ScoresName, met.Agreed.Files.Scores) ||
        !writeWholeFile(start.GuestDirectory / KeyboardName, met.Agreed.Files.Keyboard)) {
        // The failed result will not name the directory, so the caller could not remove it; it has
        // to go here.
        forgetGuestFiles(start);
        return noGame("cannot keep the host's files in " + pattern);
    }
    return start;
}

void forgetGuestFiles(const NetworkStart& start) {
    if (start.GuestDirectory.empty())
        return;
    // With an error code remove_all reports a failed removal without throwing, and the copies then
    // simply stay.
    std::error_code ignored;
    std::filesystem::remove_all(start.GuestDirectory, ignored);
}

} // namespace net
