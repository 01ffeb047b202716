#pragma once
// What one connection may send: a steady rate with a burst above it.

namespace relay {

struct RateLimit {
    double PerSecond = 0;
    double Burst = 0;
    double Tokens = 0;
    double Last = 0; // seconds of the last message
};

RateLimit rateLimit(double perSecond, double burst, double now);
// Takes one message's token; false when the connection is over its rate.
bool takeToken(RateLimit& limit, double now);

} // namespace relay
