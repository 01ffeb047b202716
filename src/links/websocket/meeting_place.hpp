#pragma once
// How the desktop game meets the other player before frame 0: as the host, listening and
// showing the address to give; as the guest, connecting (the meeting on the link is
// around/network/meeting's, which the page shares).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "around/network/lockstep_host.hpp"
#include "around/network/meeting.hpp"

namespace net {

inline constexpr unsigned short DefaultPort = 7420;

// Reads the two files in `directory`, listens on `port`, tells the address, and meets a guest.
NetworkStart hostGame(unsigned short port, std::string_view version,
                      const std::filesystem::path& directory, long minimumDelayFrames,
                      const Notice& say);
// The same through the relay at `relayAddress` ("HOST:PORT"): it gives a room and the address
// to give is the room's.
NetworkStart hostGameViaRelay(std::string_view relayAddress, std::string_view version,
                              const std::filesystem::path& directory, long minimumDelayFrames,
                              const Notice& say);
NetworkStart joinGame(std::string_view address, std::string_view version);

// The addresses of this machine a friend could reach, as "a.b.c.d:port".
std::string addressesToGive(unsigned short port);

} // namespace net
