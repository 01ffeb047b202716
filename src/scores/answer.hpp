#pragma once
// What the server answers a request with, before HTTP dresses it.
#include <string>
#include <string_view>

namespace scores {

struct Answer {
    unsigned Status = 200;
    std::string Type = "application/json";
    std::string Body;
    int RetryAfter = 0; // seconds, when the client should try again later
};

// {"error": "<sentence>"} with the status.
Answer errorAnswer(unsigned status, std::string_view sentence, int retryAfter = 0);

inline constexpr int BusyRetrySeconds = 5;

} // namespace scores
