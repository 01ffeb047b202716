#pragma once
// How the page meets the other player before frame 0: hosting through a relay, which gives a
// room whose link the page shows, or joining an address; the meeting on the link is
// around/network/meeting's, as on the desktop.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "around/network/meeting.hpp"

namespace net {

// Asks the relay at `relayUrl` ("ws://HOST:PORT") for a room, tells its code, and meets the
// guest who comes to it, sharing the two files in `directory`.
NetworkStart hostPageViaRelay(std::string_view relayUrl, std::string_view version,
                              const std::filesystem::path& directory, long minimumDelayFrames,
                              const std::function<void(const std::string& room)>& roomOpen);
// Joins the game at `address` ("ws://HOST:PORT" or a relay's "ws://HOST:PORT/join/CODE").
NetworkStart joinFromPage(std::string_view address, std::string_view version);

} // namespace net
