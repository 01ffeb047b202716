#pragma once
// The relay: pairs two games by a room code and forwards their messages within the pair only.
// A game asks "/new" for a room and is sent "room CODE" (a text message); the other comes to
// "/join/CODE". When either leaves, the room is dropped and the other's link closed, with a
// close frame that says why; when a link of a room both came to ends without a word, the room
// waits for both to come back to "/back/CODE". What it holds in memory has a budget, for each
// connection and for the whole relay.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace relay {

struct RelayLimits {
    std::size_t MessageBytes = 16 * 1024 + 64; // a game's largest message, all its fragments
    double FramesPerSecond = 300;              // a game sends 61 messages a second, one frame each
    double Burst = 600;
    int RoomsPerAddress = 8;
    int ConnectionsPerAddress = 16;
    std::size_t Connections = 20000; // in all, fewer when the descriptors are fewer
    int IdleSeconds = 120;           // a connection from which nothing comes is closed
    int HandshakeSeconds = 5;        // to say what a connection wants and be in a room
    double CloseSeconds = 3;         // to send what is queued and the close frame
    std::size_t QueuedBytesPerConnection = std::size_t{256} * 1024; // waiting for a slow reader
    std::size_t MemoryBytes = std::size_t{256} * 1024 * 1024;       // the whole relay's budget
    double WrongCodesPerSecond = 2; // from one address, after a few at once
    double WrongCodesBurst = 5;
};

struct Serving {
    unsigned short Port = 0;
    std::size_t Loops = 1;
    std::size_t Connections = 0; // the cap, after the descriptors
    std::size_t Descriptors = 0;
};

struct RelayStart {
    unsigned short Port = 7421; // 0: any free one
    RelayLimits Limits;
    std::size_t Loops = 1;     // event loops, each on its own thread, at most 32
    std::string CodePrefix;    // what every room code starts with; a few of the codes' characters
    bool StopOnSignals = true; // SIGINT and SIGTERM: every connection is told, then it ends
    std::function<void(const Serving&)> Listening;
    std::function<void(std::string_view line)> Log;
};

// Listens on every loop (one port, SO_REUSEPORT when there are several), tells what it serves, and
// serves until the process ends or a signal stops it. False, with the reason in `problem`, when it
// cannot listen.
bool runRelay(const RelayStart& start, std::string& problem);

} // namespace relay
