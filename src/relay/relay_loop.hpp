#pragma once
// What one event loop of the relay keeps: its rooms, its connections by address, those still
// meeting (oldest first, the first to make way when the relay is full), the wrong codes, the log
// and where reads land. The memory budget is the whole relay's, shared.
#include <boost/asio/io_context.hpp>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "relay/code_guesses.hpp"
#include "relay/memory_budget.hpp"
#include "relay/refusal_log.hpp"
#include "relay/relay_server.hpp"

namespace relay {

struct Connection;

struct Room {
    std::string Code;
    std::string CreatorAddress;
    std::weak_ptr<Connection> Members[2];
};

struct RelayLoop {
    RelayLoop(boost::asio::io_context& io, const RelayLimits& limits, MemoryBudget& memory,
              std::size_t connectionCap, RefusalLog& log)
        : Io(io), Limits(limits), Memory(memory), ConnectionCap(connectionCap), Log(log),
          Scratch(64 * 1024) {
        Guesses.PerSecond = limits.WrongCodesPerSecond;
        Guesses.Burst = limits.WrongCodesBurst;
    }
    boost::asio::io_context& Io;
    const RelayLimits& Limits;
    MemoryBudget& Memory;
    std::size_t ConnectionCap;
    RefusalLog& Log;
    std::vector<char> Scratch; // what one read takes in, before its frames are read

    std::unordered_map<std::string, std::shared_ptr<Room>> Rooms;
    std::unordered_map<std::string, int> ConnectionsByAddress, RoomsByAddress;
    std::size_t Connections = 0;
    std::list<Connection*> Everyone;
    std::list<Connection*> Meeting; // not yet in a room, oldest first
    CodeGuesses Guesses;
    bool Stopping = false;
};

double secondsNow();

} // namespace relay
