#pragma once
// --join without an address: the window asks for it in the band below its picture, before the
// game's screens, and joins what the player types until a meeting is made or the player gives up.
#include <optional>
#include <string_view>

#include "around/network/meeting.hpp"
#include "around/network/notice.hpp"
#include "hosts/sdl/sdl_host.hpp"

// The meeting made; no value when the player gave up (Escape). A failed try says why, on
// standard error too, and lets the player mend the address. Closing the window, or a stop
// signal, throws QuitRequested.
std::optional<net::NetworkStart> joinInWindow(SdlHost& window, std::string_view version,
                                              const net::Notice& say);
