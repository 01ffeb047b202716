#pragma once
// What one event loop of the relay keeps: its rooms, its connections, those still meeting (oldest
// first, the first to make way when the relay is full) and where reads land. A room's two
// connections are on one loop, so that forwarding takes no lock. The memory budget and the
// counts by address are the whole relay's, shared.
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "relay/memory_budget.hpp"
#include "relay/relay_server.hpp"
#include "relay/relay_shared.hpp"

namespace relay {

struct Connection;

struct Room {
    std::string Code;
    std::string CreatorAddress;
    std::weak_ptr<Connection> Members[2];
    bool Paired = false; // both came: a link that breaks may come back
    double ReturnBy = 0; // while waiting for them to come back: until then
    std::shared_ptr<boost::asio::steady_timer> Expiry;
};

struct RelayLoop {
    RelayLoop(boost::asio::io_context& io, const RelayLimits& limits, MemoryBudget& memory,
              RelayShared& shared, std::size_t index)
        : Io(io), Limits(limits), Memory(memory), Shared(shared), Index(index), Scratch(64 * 1024) {
    }
    boost::asio::io_context& Io;
    const RelayLimits& Limits;
    MemoryBudget& Memory;
    RelayShared& Shared;
    const std::size_t Index;
    std::vector<char> Scratch; // what one read takes in, before its frames are read

    std::unordered_map<std::string, std::shared_ptr<Room>> Rooms;
    std::list<Connection*> Everyone;
    std::list<Connection*> Meeting; // not yet in a room, oldest first
    bool Stopping = false;

    // Written by this loop only, read by the status page.
    std::atomic<std::size_t> RoomCount{0}, QueuedBytes{0};
};

double secondsNow();

} // namespace relay
