/*
 * Token bucket that starts full and refills by elapsed time, capped at Burst: at 10 per second,
 * 0.3 seconds add 3 tokens.
 */
#include "relay/rate_limit.hpp"

#include <algorithm>

namespace relay {

RateLimit rateLimit(double perSecond, double burst, double now) {
    return {perSecond, burst, burst, now};
}

bool takeToken(RateLimit& limit, double now) {
    limit.Tokens = std::min(limit.Burst, limit.Tokens + (now - limit.Last) * limit.PerSecond);
    limit.Last = now;
    if (limit.Tokens < 1)
        return false;
    limit.Tokens -= 1;
    return true;
}

} // namespace relay
