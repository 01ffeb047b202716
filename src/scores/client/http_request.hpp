#pragma once
// One HTTP request to a scores server and its answer, within a deadline: what `tamborel
// --submit` and `--today` send, and the tests.
#include <string>
#include <string_view>

#include "scores/client/http_values.hpp"

namespace scores_client {

HttpReply httpRequest(const ServerAddress& server, std::string_view method, std::string_view target,
                      std::string_view body, int seconds = 300, const HeaderList& headers = {});

} // namespace scores_client
