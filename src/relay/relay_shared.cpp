/*
 * Guards the tables that the loops share by taking the one lock in each function that touches
 * them. A connection is counted by admit and uncounted by release, a room by takeRoom and
 * giveRoom, so each success needs exactly one return. The guesses and the log have no lock of
 * their own here and are reached through these wrappers.
 */
#include "relay/relay_shared.hpp"

namespace relay {

namespace {

void lower(std::unordered_map<std::string, int>& counts, const std::string& address) {
    const auto found = counts.find(address);
    // An address that falls to zero is erased, so the table does not grow with every address ever
    // seen.
    if (found != counts.end() && --found->second <= 0)
        counts.erase(found);
}

int countOf(const std::unordered_map<std::string, int>& counts, const std::string& address) {
    const auto found = counts.find(address);
    return found == counts.end() ? 0 : found->second;
}

} // namespace

Admission admit(RelayShared& shared, const std::string& address) {
    // Checks and counts are under one lock, or two loops could both take the last place.
    const std::lock_guard held(shared.Lock);
    if (countOf(shared.ConnectionsByAddress, address) >= shared.ConnectionsPerAddress)
        return Admission::TooManyFromAddress;
    if (shared.Connections >= shared.ConnectionCap)
        return Admission::Full;
    ++shared.Connections;
    ++shared.ConnectionsByAddress[address];
    return Admission::Admitted;
}

void release(RelayShared& shared, const std::string& address) {
    const std::lock_guard held(shared.Lock);
    // The total is unsigned: a release without an admission could wrap it, and admit would then
    // find the relay full.
    --shared.Connections;
    lower(shared.ConnectionsByAddress, address);
}

std::size_t connections(RelayShared& shared) {
    const std::lock_guard held(shared.Lock);
    return shared.Connections;
}

bool takeRoom(RelayShared& shared, const std::string& address, int most) {
    const std::lock_guard held(shared.Lock);
    int& rooms = shared.RoomsByAddress[address];
    if (rooms >= most) {
        // Looking the address up made an entry; when `most` is 0 or less it would stay behind at
        // zero for each refused address.
        if (rooms == 0)
            shared.RoomsByAddress.erase(address);
        return false;
    }
    ++rooms;
    return true;
}

void giveRoom(RelayShared& shared, const std::string& address) {
    const std::lock_guard held(shared.Lock);
    lower(shared.RoomsByAddress, address);
}

double secondsBeforeGuess(RelayShared& shared, const std::string& address, double now) {
    const std::lock_guard held(shared.Lock);
    // The first argument picks the overload for CodeGuesses, so this neither calls itself nor
    // takes the lock twice.
    return secondsBeforeGuess(shared.Guesses, address, now);
}

void noteWrongCode(RelayShared& shared, const std::string& address, double now) {
    const std::lock_guard held(shared.Lock);
    noteWrongCode(shared.Guesses, address, now);
}

void noteRefusal(RelayShared& shared, Why why, const std::string& address, double now) {
    // Counted before the lock and for every reason, even one the log has no words for; the status
    // page reads it without the lock.
    shared.Refusals[static_cast<std::size_t>(why)].fetch_add(1, std::memory_order_relaxed);
    // The log's Write runs under this lock, so it must not call back into a function that takes
    // it.
    const std::lock_guard held(shared.Lock);
    noteRefusal(shared.Log, why, address, now);
}

void keepShared(RelayShared& shared, double now) {
    const std::lock_guard held(shared.Lock);
    sayUnsaid(shared.Log, now);
    forgetSettled(shared.Guesses, now);
}

} // namespace relay
