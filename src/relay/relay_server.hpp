#pragma once
// The relay: pairs two games by a room code and forwards their messages within the pair only.
// A game asks "/new" for a room and is sent "room CODE" (a text message); the other comes to
// "/join/CODE". When either leaves, the room is dropped and the other's link closed.
#include <cstddef>
#include <functional>
#include <string>

namespace relay {

struct RelayLimits {
    std::size_t MessageBytes = 16 * 1024 + 64; // a game's largest message
    double MessagesPerSecond = 300;            // a game sends 120 a second: frames and checks
    double Burst = 600;
    int RoomsPerAddress = 8;
    int ConnectionsPerAddress = 16;
    std::size_t Connections = 20000;       // in all
    int IdleSeconds = 120;                 // a room where nothing comes is dropped
    int HandshakeSeconds = 5;              // to say what a connection wants
    std::size_t QueuedPerConnection = 512; // messages waiting for a slow reader
};

// Listens on `port` (0: any free one), tells the port it got, and serves until the process
// ends. False, with the reason in `problem`, when it cannot listen.
bool runRelay(unsigned short port, const RelayLimits& limits,
              const std::function<void(unsigned short)>& listening, std::string& problem);

} // namespace relay
