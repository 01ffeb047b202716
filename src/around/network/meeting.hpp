#pragma once
// Meeting the other player on a link already made, whatever carries it: as the host, sharing
// its two files; as the guest, taking the host's files into a private temporary directory, so
// that its own files are never written; and asking a relay for a room.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "around/network/handshake.hpp"
#include "around/network/session.hpp"
#include "around/network/transport.hpp"

namespace net {

struct NetworkStart {
    std::unique_ptr<Transport> Link;
    Session Agreed;
    std::filesystem::path GuestDirectory; // the guest's copies; empty for the host
    std::string Problem;                  // why there is no game together, when Link is empty
    Redial Again; // a new link in place of a broken one; empty when there is no way to one
};

NetworkStart noGame(std::string problem);

// The host's terms with its two files in `directory`; no value, and a sentence in `problem`,
// when a file is there but cannot be read whole.
std::optional<HostTerms> hostTerms(std::string_view version, const std::filesystem::path& directory,
                                   long minimumDelayFrames, std::string& problem);
// The host's side of the meeting once the guest's link is there; `meanwhile`, when given, is
// called every tenth of a second until the guest's first message has come.
NetworkStart welcomeOnLink(std::unique_ptr<Transport> link, HostTerms terms,
                           const std::function<void()>& meanwhile = {});
// The host's side on a link to the relay's "/new" (the relay `relayName`): the room the relay
// gives is told, and the guest may come for as long as the relay keeps it, `meanwhile` as above.
NetworkStart welcomeInRelayRoom(std::unique_ptr<Transport> relayLink, HostTerms terms,
                                const std::string& relayName,
                                const std::function<void(const std::string& room)>& roomOpen,
                                const std::function<void()>& meanwhile = {});
inline constexpr double GuestMeetingSeconds = 30;

// The guest's side once the link to the host is there; `room` when it goes through a relay. The
// meeting ends within `meetingSeconds`, whatever the host sends; `meanwhile`, when given, is
// called every tenth of a second of a wait.
NetworkStart joinOnLink(std::unique_ptr<Transport> link, std::string_view version, bool room,
                        double meetingSeconds = GuestMeetingSeconds,
                        const std::function<void()>& meanwhile = {});

// Through a relay, whose room waits for both games after a link broke: `dial` opens a link to
// its "/back/CODE", given once the relay says both are back in the room ("together").
Redial backInRoom(std::function<std::unique_ptr<Transport>(double seconds)> dial);
// The address of the room an address names ("ws://HOST:PORT/join/CODE"), to come back to.
std::string roomToComeBackTo(std::string_view relay, std::string_view room);

// "HOST:PORT" of a relay given as that, or as "ws://HOST:PORT/...".
std::string relayHostAndPort(std::string_view relayAddress);

// Removes the guest's copies.
void forgetGuestFiles(const NetworkStart& start);

} // namespace net
