#pragma once
// The desktop's link between two games: one WebSocket connection, binary messages, and a deadline
// on every wait: a send the other side takes nothing of for 15 s drops the link.
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "around/network/transport.hpp"

namespace net {

using WebSocket = boost::beast::websocket::stream<boost::beast::tcp_stream>;

inline constexpr double SendSeconds = 15;

// What is at the other end of a link, for the sentence said when it goes.
enum class FarEnd { Game, Relay };

// The settings every link's WebSocket has: binary messages, none larger than the game sends.
void prepareSocket(WebSocket& socket);

// A link on a WebSocket already open on `io`; `waiting` holds messages already read from it.
std::unique_ptr<Transport> linkOnSocket(std::shared_ptr<boost::asio::io_context> io,
                                        std::unique_ptr<WebSocket> socket,
                                        std::deque<std::string> waiting, FarEnd end);

// Connects to a game's address (around/network/game_address) within `seconds`. No value, and a
// sentence in `problem`, when it cannot. `meanwhile`, when given, is called every tenth of a
// second of the wait; what it throws ends the wait.
std::unique_ptr<Transport> connectToGame(std::string_view address, double seconds,
                                         std::string& problem,
                                         const std::function<void()>& meanwhile = {});

} // namespace net
