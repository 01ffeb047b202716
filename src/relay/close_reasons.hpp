#pragma once
// Why the relay refuses or closes a connection: what that connection is told (a close code and a
// sentence), what the other player of its room is told, and the line in the relay's log.
#include <cstdint>
#include <string>

#include "relay/frame_reader.hpp"

namespace relay {

enum class Why {
    // Before a room.
    NotWebSocket,
    TooSlowToAsk,
    UnknownPath,
    NoSuchRoom,
    Slowed,
    RoomTaken,
    TooManyRooms,
    TooManyConnections,
    RelayFull,
    MadeWay,
    MemorySpent,
    NoRoomCode,
    OutOfDescriptors,
    // In a room.
    TooFast,
    TooLong,
    TextMessage,
    BadFrame,
    ReadTooSlowly,
    NothingCame,
    // Leaving.
    Left,
    LinkEnded,
    Stopping,
};
inline constexpr int WhyCount = static_cast<int>(Why::Stopping) + 1;

// Code 0: no close frame, the connection is only closed (it is not a WebSocket yet, or it does
// not read).
struct Told {
    std::uint16_t Code = 0;
    std::string Reason;
};

// The close code of a connection whose partner the relay closed, or whose partner's link ended.
inline constexpr std::uint16_t OtherLinkBroke = 4001;
// The other player's link broke after both were in the room: the room waits for both to come
// back to /back/CODE.
inline constexpr std::uint16_t ComeBack = 4002;
inline constexpr double ComeBackSeconds = 20; // a little past the 15 s the games try for

Told toldToComeBack();

Told toldToIt(Why why);
Told toldToPartner(Why why);
// The log's words for it; empty when it is not logged (a game that leaves).
std::string logged(Why why);
// Whether it is refused before it is in a room ("refused"), or closed in one ("closed").
bool beforeRoom(Why why);
Why whyOfFault(FrameFault fault);

} // namespace relay
