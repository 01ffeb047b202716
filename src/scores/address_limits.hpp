#pragma once
// What one address may do: submissions at a steady rate with a burst above it. The addresses
// live only here, in memory, and go as soon as their allowance is whole again.
#include <cstddef>
#include <string>
#include <unordered_map>

namespace scores {

struct Allowance {
    double Tokens = 0;
    double Last = 0; // seconds of the last look
};

struct AddressLimits {
    double PerSecond = 0.1;
    double Burst = 10;
    std::size_t MostAddresses = 100000; // past this, new addresses wait for the old to go
    std::unordered_map<std::string, Allowance> Addresses;
    std::size_t Looks = 0; // every so many, the rested addresses are forgotten
};

// Takes one submission's token for `address`; false when it is over its rate. Seconds until it
// may try again in `wait`.
bool takeSubmission(AddressLimits& limits, const std::string& address, double now, double& wait);

} // namespace scores
