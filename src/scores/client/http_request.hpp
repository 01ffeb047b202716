#pragma once
// One HTTP request to a scores server and its answer, within a deadline: what `tamborel
// --submit` and `--today` send, and the tests.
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

HttpReply httpRequest(const ServerAddress& server, std::string_view method, std::string_view target,
                      std::string_view body, int seconds = 300, const HeaderList& headers = {});

} // namespace scores_client
