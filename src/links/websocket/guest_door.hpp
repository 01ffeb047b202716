#pragma once
// The host's door: it listens, and lets in only a connection that presents the game's code and
// says hello within 5 s. Every other one is refused, in a line, while the door goes on waiting;
// the connections it meets are met at once, none waiting on another.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "around/network/transport.hpp"

namespace net {

struct DoorTerms {
    std::string Address;          // the one address to listen on; empty: every IPv4 and IPv6 one
    unsigned short Port = 0;      // 0: any free one
    std::string Code;             // what a guest presents
    double StrangerSeconds = 5;   // for a connection to say who it is
    std::size_t MostAtOnce = 256; // connections met at once; past it the oldest is refused
};

// A connection that presented the code and said hello: its hello waits on its link.
struct Arrival {
    std::unique_ptr<Transport> Link;
    std::string From; // "ADDRESS:PORT"
};

// Told of every connection refused, and why ("it gave a wrong code").
using Refusal = std::function<void(const std::string& from, const std::string& reason)>;

struct Lobby;

class GuestDoor {
  public:
    GuestDoor(DoorTerms terms, Refusal refused);
    ~GuestDoor();
    GuestDoor(const GuestDoor&) = delete;
    GuestDoor& operator=(const GuestDoor&) = delete;

    // Listens; false, and a sentence in `problem`, when it cannot.
    bool open(std::string& problem);
    unsigned short port() const;
    // Where it listens, in words: "every IPv4 and IPv6 address of this machine", or the one.
    std::string where() const;
    // Whether it listens on every address, and not one alone.
    bool everywhere() const;
    // The next guest within `seconds`; no value when none came meanwhile.
    std::optional<Arrival> nextGuest(double seconds);

  private:
    // Refuses every connection still being met and stops listening.
    void shut();
    std::shared_ptr<Lobby> State;
};

} // namespace net
