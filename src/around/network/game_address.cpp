/*
 * Takes apart the address a player typed, finds the code in a request's path, and joins a host and
 * a port again. readGameAddress cuts from the outside in: the scheme, then the path, then the
 * port, and what is left must be a host.
 */
#include "around/network/game_address.hpp"

namespace net {

namespace {

bool allDigits(std::string_view text) {
    if (text.empty() || text.size() > 5)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

std::optional<GameAddress> readGameAddress(std::string_view text) {
    if (text.starts_with("ws://"))
        text.remove_prefix(5);
    GameAddress address;
    // The path goes first, so that a colon in it is not taken for the one before the port.
    if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
        address.Path = std::string(text.substr(slash));
        text = text.substr(0, slash);
    }
    // The last colon, since an IPv6 host holds colons of its own: "[::1]:4000" gives the port
    // "4000" and the host "[::1]", which then loses its brackets.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || !allDigits(text.substr(colon + 1)))
        return std::nullopt;
    std::string_view host = text.substr(0, colon);
    if (host.starts_with('[') && host.ends_with(']') && host.size() > 2)
        host = host.substr(1, host.size() - 2);
    else if (host.find_first_of("[]:") != std::string_view::npos)
        return std::nullopt; // an IPv6 address goes in brackets
    if (host.empty())
        return std::nullopt;
    address.Host = std::string(host);
    address.Port = std::string(text.substr(colon + 1));
    address.RelayRoom = address.Path.starts_with("/join/") || address.Path.starts_with("/back/") ||
                        address.Path == "/new";
    return address;
}

std::string codeInPath(std::string_view target) {
    target = target.substr(0, target.find_first_of("?#"));
    // Only five of the six characters go, so the slash stays and both forms meet the same checks
    // below: "/join/AB12/?x=1" ends as "AB12".
    if (target.starts_with("/join/"))
        target.remove_prefix(5);
    if (!target.starts_with('/'))
        return {};
    target.remove_prefix(1);
    if (target.ends_with('/'))
        target.remove_suffix(1);
    if (target.find('/') != std::string_view::npos)
        return {};
    return std::string(target);
}

std::string hostAndPort(std::string_view host, std::string_view port) {
    const bool inBrackets = host.find(':') != std::string_view::npos;
    return (inBrackets ? "[" : "") + std::string(host) + (inBrackets ? "]:" : ":") +
           std::string(port);
}

} // namespace net
