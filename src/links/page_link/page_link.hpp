#pragma once
// The page's link between two games: the browser's WebSocket, binary messages. What comes is
// queued by the browser's callbacks; a receive sleeps through Asyncify until a message, the
// close or the time-out, and the game's own sleep is woken when a message comes.
#include <memory>
#include <string>
#include <string_view>

#include "around/network/transport.hpp"

namespace net {

// Connects to "ws://HOST:PORT/PATH" (or wss://). No value, and a sentence in `problem`, when
// the browser cannot connect within `seconds`.
std::unique_ptr<Transport> openPageLink(std::string_view url, std::string& problem,
                                        double seconds = 10);

} // namespace net
