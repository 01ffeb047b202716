#pragma once
// How the desktop game meets the other player before frame 0: as the host, listening and
// showing the address to give; as the guest, connecting and taking the host's files into a
// private temporary directory, so that its own files are never written.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/network/lockstep_host.hpp"
#include "hosts/network/session.hpp"
#include "hosts/network/transport.hpp"

namespace net {

inline constexpr unsigned short DefaultPort = 7420;

struct NetworkStart {
    std::unique_ptr<Transport> Link;
    Session Agreed;
    std::filesystem::path GuestDirectory; // the guest's copies; empty for the host
    std::string Problem;                  // why there is no game together, when Link is empty
};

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

// Removes the guest's copies.
void forgetGuestFiles(const NetworkStart& start);

} // namespace net
