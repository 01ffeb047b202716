/*
 * Gives each address a bucket of tokens, one per submission, refilled by elapsed time whenever it
 * is looked at, so no timer is needed.
 */
#include "scores/address_limits.hpp"

#include <algorithm>
#include <cmath>

namespace scores {

namespace {

double refilled(const AddressLimits& limits, const Allowance& allowance, double now) {
    // At 0.1 a second, 2 tokens become 5 after 30 seconds; after 200 they stop at a burst of 10.
    return std::min(limits.Burst, allowance.Tokens + (now - allowance.Last) * limits.PerSecond);
}

// Drops the addresses whose allowance is whole again: they are as if never seen.
void forgetRested(AddressLimits& limits, double now) {
    std::erase_if(limits.Addresses, [&](const auto& entry) {
        return refilled(limits, entry.second, now) >= limits.Burst;
    });
}

} // namespace

bool takeSubmission(AddressLimits& limits, const std::string& address, double now, double& wait) {
    wait = 0;
    if (++limits.Looks % 1024 == 0)
        forgetRested(limits, now);
    auto found = limits.Addresses.find(address);
    if (found == limits.Addresses.end()) {
        // A full table turns away only new addresses, and only if forgetting the rested ones frees
        // no place.
        if (limits.Addresses.size() >= limits.MostAddresses)
            forgetRested(limits, now);
        if (limits.Addresses.size() >= limits.MostAddresses) {
            wait = 1 / limits.PerSecond;
            return false;
        }
        found = limits.Addresses.emplace(address, Allowance{limits.Burst, now}).first;
    }
    Allowance& allowance = found->second;
    // Tokens and time are stored even when the answer is no, so no stretch of waiting counts
    // twice.
    allowance.Tokens = refilled(limits, allowance, now);
    allowance.Last = now;
    if (allowance.Tokens < 1) {
        // With 0.35 tokens left, 0.65 / 0.1 = 6.5 is rounded up to 7 seconds.
        wait = std::ceil((1 - allowance.Tokens) / limits.PerSecond);
        return false;
    }
    allowance.Tokens -= 1;
    return true;
}

} // namespace scores
