#pragma once
// A scores server's address and a reply from it, apart from the network that carries them: the
// game asks with Boost.Beast (http_request), the page with the browser's fetch.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scores_client {

inline constexpr const char* DefaultScoresPort = "7422";

struct ServerAddress {
    std::string Host;
    std::string Port;
    std::string Problem; // one line when the address cannot be read
};

// http://HOST:PORT, HOST:PORT or HOST (port 7422), with or without a trailing slash.
ServerAddress serverAddress(std::string_view url);

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpReply {
    unsigned Status = 0; // 0 when no answer came
    std::string Body;
    HeaderList Headers;
    std::string Problem; // why no answer came

    std::string header(std::string_view name) const; // empty when not there
};

} // namespace scores_client
