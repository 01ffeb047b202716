/*
 * Splits a typed server address into host and port without looking it up, and finds headers in a
 * reply. A bad address is not thrown but described in Problem, which callers check before using
 * the rest.
 */
#include "scores/client/http_values.hpp"

#include <algorithm>
#include <cctype>

namespace scores_client {

namespace {

// HTTP header names ignore case. The casts matter because tolower is undefined for negative char
// values.
bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

ServerAddress serverAddress(std::string_view url) {
    ServerAddress address;
    if (url.starts_with("https://")) {
        address.Problem = "https:// is for the server's proxy; the game speaks http:// to a "
                          "server it reaches directly";
        return address;
    }
    if (url.starts_with("http://"))
        url.remove_prefix(7);
    while (url.ends_with('/'))
        url.remove_suffix(1);
    const std::size_t colon = url.rfind(':');
    const bool bracketed = url.starts_with('[');
    // Colons inside brackets belong to the host. In [a:b]:80 the last colon follows the bracket,
    // so the port is 80; in [a:b] it lies inside, so the default port is used.
    const bool hasPort =
        colon != std::string_view::npos && (!bracketed || url.substr(0, colon).ends_with(']'));
    address.Host = std::string(hasPort ? url.substr(0, colon) : url);
    address.Port = hasPort ? std::string(url.substr(colon + 1)) : DefaultScoresPort;
    if (address.Host.starts_with('[') && address.Host.ends_with(']'))
        address.Host = address.Host.substr(1, address.Host.size() - 2);
    // A path is refused too: HOST:80/x leaves "80/x" as the port, which is not all digits, and
    // HOST/x leaves a slash in the host.
    if (address.Host.empty() || address.Host.find('/') != std::string::npos ||
        address.Port.empty() || address.Port.find_first_not_of("0123456789") != std::string::npos)
        address.Problem = "'" + std::string(url) + "' is not a server's address (HOST:PORT)";
    return address;
}

// The first match wins; a missing header gives an empty string, just as an empty one does.
std::string HttpReply::header(std::string_view name) const {
    for (const auto& [field, value] : Headers)
        if (sameLetters(field, name))
            return value;
    return {};
}

} // namespace scores_client
