#pragma once
// One connection to the relay: a game on its way to a room, in one, or leaving.
#include <boost/asio/ip/tcp.hpp>
#include <string>

#include "relay/relay_loop.hpp"

namespace relay {

// Takes a connection the listener accepted, within the relay's caps (refused when over one).
void takeConnection(RelayLoop& loop, boost::asio::ip::tcp::socket socket);
// Closes the connection that has waited longest without a room; false when there is none.
bool makeWay(RelayLoop& loop);
// Tells every connection that the relay stops, and closes it; or, `atOnce`, only closes it.
void closeEveryone(RelayLoop& loop, bool atOnce);

} // namespace relay
