#pragma once
// What every event loop of one relay shares: who is connected from where, the rooms each address
// holds, the wrong codes, the log and the counts the status page tells. The tables are behind one
// lock that only the accepting, meeting and closing of connections take, never their forwarding.
#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "relay/close_reasons.hpp"
#include "relay/code_guesses.hpp"
#include "relay/refusal_log.hpp"

namespace relay {

struct RelayLoop;

enum class Admission { Admitted, TooManyFromAddress, Full };

struct RelayShared {
    RelayShared(std::size_t connectionCap, int connectionsPerAddress, RefusalLog& log)
        : ConnectionCap(connectionCap), ConnectionsPerAddress(connectionsPerAddress), Log(log) {}
    const std::size_t ConnectionCap;
    const int ConnectionsPerAddress;

    std::mutex Lock;
    std::unordered_map<std::string, int> ConnectionsByAddress, RoomsByAddress;
    std::size_t Connections = 0;
    CodeGuesses Guesses;
    RefusalLog& Log;

    std::array<std::atomic<long>, WhyCount> Refusals{};

    // Set before any loop runs.
    std::string CodePrefix;
    std::vector<RelayLoop*> Loops;
};

// Counts a connection from `address` when its address and the relay have room for it.
Admission admit(RelayShared& shared, const std::string& address);
void release(RelayShared& shared, const std::string& address);
std::size_t connections(RelayShared& shared);
// Counts a room opened by `address` when it holds fewer than `most`.
bool takeRoom(RelayShared& shared, const std::string& address, int most);
void giveRoom(RelayShared& shared, const std::string& address);

double secondsBeforeGuess(RelayShared& shared, const std::string& address, double now);
void noteWrongCode(RelayShared& shared, const std::string& address, double now);
// Logs and counts a refusal or a closing.
void noteRefusal(RelayShared& shared, Why why, const std::string& address, double now);
// The log's unsaid counts and the settled guesses, now and then.
void keepShared(RelayShared& shared, double now);

} // namespace relay
