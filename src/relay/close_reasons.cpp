/*
 * Turns a reason for ending a connection into words for three listeners: the connection itself,
 * its partner in the room and the log. One table indexed by the value of Why holds the first and
 * the last, and a check at compile time keeps its rows in step with the enum. What the partner
 * hears is chosen by a switch that falls back on the log's words.
 */
#include "relay/close_reasons.hpp"

#include <array>

namespace relay {

namespace {

// A row with code 0 has nothing in Told either, as no close frame will carry it.
struct Reason {
    Why For;
    std::uint16_t Code;
    const char* Told;   // to the connection itself
    const char* Logged; // empty: not logged
};

// Codes from 4000 on are the range WebSocket leaves to applications; those below have their
// meaning from the protocol.
constexpr std::array<Reason, WhyCount> Reasons{{
    {Why::NotWebSocket, 0, "", "not a WebSocket request"},
    {Why::TooSlowToAsk, 0, "", "it did not say in time what it wanted"},
    {Why::UnknownPath, 1008, "ask for /new or /join/CODE",
     "it asked for neither /new nor /join/CODE"},
    {Why::NoSuchRoom, 4004, "that room is not open", "a wrong room code"},
    {Why::Slowed, 0, "", "its address gave wrong room codes, and its turn came too late"},
    {Why::RoomTaken, 4009, "that room already has two players", "its room already had two players"},
    {Why::TooManyRooms, 1008, "too many rooms from your address",
     "too many rooms from one address"},
    {Why::TooManyConnections, 0, "", "too many connections from one address"},
    {Why::RelayFull, 0, "", "the relay holds all the connections it may"},
    {Why::MadeWay, 0, "", "the relay was full and it had waited longest to say what it wanted"},
    {Why::MemorySpent, 1013, "the relay is full: try again later",
     "the relay's memory budget is spent"},
    {Why::NoRoomCode, 1011, "the relay cannot make a room code", "no random bytes for a room code"},
    {Why::OutOfDescriptors, 0, "", "out of descriptors: new connections wait"},
    {Why::TooFast, 1008, "too many frames a second", "it sent too many frames a second"},
    {Why::TooLong, 1009, "a message longer than the relay carries", "it sent a message too long"},
    {Why::TextMessage, 1003, "the relay carries binary messages only", "it sent a text message"},
    {Why::BadFrame, 1002, "a frame the relay does not take",
     "it sent a frame the relay does not take"},
    {Why::ReadTooSlowly, 0, "", "it read too slowly"},
    {Why::NothingCame, 1008, "nothing came for too long", "nothing came for too long"},
    {Why::Left, 1000, "", ""},
    {Why::LinkEnded, 0, "", ""},
    {Why::Stopping, 1001, "the relay is stopping", ""},
}};

// Catches a forgotten row too: the array would be filled up with a zeroed one, whose For is the
// first reason and does not match its index.
constexpr bool inOrder() {
    for (std::size_t i = 0; i < Reasons.size(); ++i)
        if (static_cast<std::size_t>(Reasons[i].For) != i)
            return false;
    return true;
}
static_assert(inOrder(), "the reasons are in the order of Why");

const Reason& reasonOf(Why why) {
    return Reasons[static_cast<std::size_t>(why)];
}

} // namespace

Told toldToIt(Why why) {
    return {reasonOf(why).Code, reasonOf(why).Told};
}

// By default the log's words are passed on, so they must read well to a player: for TooFast it is
// told "the relay closed the other player's link: it sent too many frames a second". A close frame
// has room for 123 bytes of reason.
Told toldToPartner(Why why) {
    switch (why) {
    case Why::Left:
        return {1000, "the other player left"};
    case Why::Stopping:
        return toldToIt(why);
    case Why::LinkEnded:
        return {OtherLinkBroke, "the other player's link broke"};
    default:
        return {OtherLinkBroke, "the relay closed the other player's link: " + logged(why)};
    }
}

Told toldToComeBack() {
    // Worded as 4001: a game that cannot come back says the true cause all the same.
    return {ComeBack, "the other player's link broke"};
}

std::string logged(Why why) {
    return reasonOf(why).Logged;
}

// Rests on the enum's order: a reason met before a room must stand above TooFast.
bool beforeRoom(Why why) {
    return static_cast<int>(why) < static_cast<int>(Why::TooFast);
}

Why whyOfFault(FrameFault fault) {
    switch (fault) {
    case FrameFault::TooLong:
        return Why::TooLong;
    case FrameFault::Text:
        return Why::TextMessage;
    default:
        return Why::BadFrame;
    }
}

} // namespace relay
