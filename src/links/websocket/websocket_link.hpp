#pragma once
// The desktop's link between two games: one WebSocket connection, binary messages.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "around/network/transport.hpp"

namespace net {

// Listens on `port` (0: any free one), tells the port it got, and waits for one game to
// connect. No value, and a sentence in `problem`, when it cannot listen.
std::unique_ptr<Transport> waitForGuest(unsigned short port,
                                        const std::function<void(unsigned short)>& listening,
                                        std::string& problem);
// Connects to "HOST:PORT" or "ws://HOST:PORT/PATH".
std::unique_ptr<Transport> connectToGame(std::string_view address, std::string& problem);

} // namespace net
