#pragma once
// A game's address as a player writes it: "HOST:PORT/CODE" as a host gives it, "[IPV6]:PORT/CODE",
// or "ws://HOST:PORT/PATH" (a relay's room: "ws://HOST:PORT/join/CODE"); and the code a guest's
// request presents to a host.
#include <optional>
#include <string>
#include <string_view>

namespace net {

struct GameAddress {
    std::string Host;       // a name or an address, an IPv6 one without its brackets
    std::string Port;       // digits
    std::string Path = "/"; // what the WebSocket asks for
    bool RelayRoom = false; // the path is a relay's: "/join/CODE", "/back/CODE" or "/new"
};

// No value when `text` names no host and port.
std::optional<GameAddress> readGameAddress(std::string_view text);
// The code in a request's path, "/CODE" or "/join/CODE" (a query after it left out); empty when
// the path holds none.
std::string codeInPath(std::string_view target);
// "HOST:PORT", an IPv6 host in brackets.
std::string hostAndPort(std::string_view host, std::string_view port);

} // namespace net
