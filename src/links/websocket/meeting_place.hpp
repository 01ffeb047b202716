#pragma once
// How the desktop game meets the other player before frame 0: as the host, listening and
// showing the address and code to give; as the guest, connecting (the meeting on the link is
// around/network/meeting's, which the page shares).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "around/network/meeting.hpp"
#include "around/network/notice.hpp"

namespace net {

inline constexpr unsigned short DefaultPort = 7420;

// Where a host listens: one address, or every IPv4 and IPv6 one when Address is empty.
struct HostPlace {
    std::string Address;
    unsigned short Port = DefaultPort; // 0: any free one
    double StrangerSeconds = 5;        // for a connection to say who it is
};

// What a host's window does while it waits for the friend: it is told the address to give (one
// or more, joined by " or "), and kept alive every tenth of a second.
struct HostWaiting {
    std::function<void(const std::string& toGive)> Told;
    std::function<void()> Meanwhile;
};

// Reads the two files in `directory`, listens at `place`, tells where and the address and code
// to give, and waits until a guest with the code meets it; every other connection is refused
// with a line, and the host waits on.
NetworkStart hostGame(const HostPlace& place, std::string_view version,
                      const std::filesystem::path& directory, long minimumDelayFrames,
                      const Notice& say, const HostWaiting& waiting = {});
// The same through the relay at `relayAddress` ("HOST:PORT"): it gives a room and the address
// to give is the room's.
NetworkStart hostGameViaRelay(std::string_view relayAddress, std::string_view version,
                              const std::filesystem::path& directory, long minimumDelayFrames,
                              const Notice& say, const HostWaiting& waiting = {});
// Meets the host at `address` within 30 s, whatever comes; `meanwhile`, when given, is called
// every tenth of a second of the wait (the window kept alive), and what it throws ends it.
NetworkStart joinGame(std::string_view address, std::string_view version,
                      const std::function<void()>& meanwhile = {});

// The addresses of this machine a friend could reach with the code: "a.b.c.d:port/CODE", an
// IPv6 one in brackets; only `address` when the host listens on that one alone.
std::string addressesToGive(const std::string& address, unsigned short port,
                            const std::string& code);

} // namespace net
