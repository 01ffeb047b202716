#pragma once
// Wrong room codes, by address: an address has a few at once and then a few a second; past that
// each of its joins waits its turn before its code is looked at. A right code costs nothing, so
// an address that never guessed wrong never waits.
#include <string>
#include <unordered_map>

namespace relay {

struct CodeGuesses {
    double PerSecond = 2;
    double Burst = 5;
    struct Allowance {
        double Left = 0; // may go below zero when joins that waited together all guess wrong
        double Last = 0;
    };
    std::unordered_map<std::string, Allowance> ByAddress;
};

// The seconds a join from `address` waits before its code is looked at; 0: none.
double secondsBeforeGuess(const CodeGuesses& guesses, const std::string& address, double now);
void noteWrongCode(CodeGuesses& guesses, const std::string& address, double now);
// Forgets the addresses whose allowance is whole again.
void forgetSettled(CodeGuesses& guesses, double now);

} // namespace relay
