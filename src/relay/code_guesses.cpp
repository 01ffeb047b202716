/*
 * Counts wrong codes per address as an allowance that refills with time. The refill is worked out
 * from the last note whenever it is asked for, so no timer runs.
 */
#include "relay/code_guesses.hpp"

#include <algorithm>

namespace relay {

namespace {

double leftNow(const CodeGuesses& guesses, const CodeGuesses::Allowance& allowance, double now) {
    return std::min(guesses.Burst,
                    allowance.Left + std::max(0.0, now - allowance.Last) * guesses.PerSecond);
}

} // namespace

double secondsBeforeGuess(const CodeGuesses& guesses, const std::string& address, double now) {
    const auto found = guesses.ByAddress.find(address);
    if (found == guesses.ByAddress.end())
        return 0;
    const double left = leftNow(guesses, found->second, now);
    // With 2 a second and -1 left, the wait is (1 + 1) / 2 = 1 second.
    return left >= 1 ? 0 : (1 - left) / guesses.PerSecond;
}

void noteWrongCode(CodeGuesses& guesses, const std::string& address, double now) {
    const auto [found, added] =
        guesses.ByAddress.try_emplace(address, CodeGuesses::Allowance{guesses.Burst, now});
    CodeGuesses::Allowance& allowance = found->second;
    allowance.Left = leftNow(guesses, allowance, now) - 1;
    allowance.Last = now;
}

// A full allowance equals having no entry, so erasing it changes no answer.
void forgetSettled(CodeGuesses& guesses, double now) {
    std::erase_if(guesses.ByAddress, [&](const auto& entry) {
        return leftNow(guesses, entry.second, now) >= guesses.Burst;
    });
}

} // namespace relay
