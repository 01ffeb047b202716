/*
 * Pairs two websocket connections in a room and passes binary messages from one to the other. An
 * accepted socket becomes a Member, which reads an HTTP upgrade request, opens or joins a room by
 * its target, then keeps reading and delivering to its partner. The handlers run on the one thread
 * that calls io.run, so the shared RelayState needs no lock. A pending operation holds a
 * shared_ptr to its Member and so keeps it alive; ending one Member ends its room and its partner.
 */
#include "relay/relay_server.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <memory>
#include <unordered_map>

#include "relay/rate_limit.hpp"
#include "relay/room_code.hpp"

namespace relay {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Member;

struct Room {
    std::string Code;
    std::string CreatorAddress;
    // Slot 0 is the creator, slot 1 the joiner. The pointers are weak because a Member holds its
    // Room by shared_ptr, and strong ones both ways would keep both alive.
    std::weak_ptr<Member> Members[2];
};

struct RelayState {
    RelayLimits Limits;
    std::unordered_map<std::string, std::shared_ptr<Room>> Rooms;
    std::unordered_map<std::string, int> ConnectionsByAddress, RoomsByAddress;
    std::size_t Connections = 0;
};

void dropRoom(RelayState& state, const std::shared_ptr<Room>& room);

struct Outgoing {
    bool Text = false;
    std::string Bytes;
};

// One connection: a game in a room, or one on its way to one.
struct Member : std::enable_shared_from_this<Member> {
    Member(RelayState& state, tcp::socket socket, std::string address)
        : State(state), Socket(std::move(socket)), Address(std::move(address)),
          Rate(rateLimit(state.Limits.MessagesPerSecond, state.Limits.Burst, secondsNow())) {
        ++State.Connections;
        ++State.ConnectionsByAddress[Address];
    }
    // The counts fall here rather than in finish, so a connection counts against the limits until
    // its last pending handler lets go of it.
    ~Member() {
        --State.Connections;
        if (--State.ConnectionsByAddress[Address] == 0)
            State.ConnectionsByAddress.erase(Address);
    }

    RelayState& State;
    websocket::stream<beast::tcp_stream> Socket;
    std::string Address;
    RateLimit Rate;
    beast::flat_buffer Buffer;
    http::request<http::string_body> Request;
    std::shared_ptr<Room> InRoom;
    int Side = 0;
    std::deque<Outgoing> Outbox;
    bool Writing = false;
    bool Finished = false;

    // Kept apart from the constructor because shared_from_this works only once a shared_ptr owns
    // the object.
    void start() {
        beast::get_lowest_layer(Socket).expires_after(
            std::chrono::seconds(State.Limits.HandshakeSeconds));
        http::async_read(Socket.next_layer(), Buffer, Request,
                         [self = shared_from_this()](beast::error_code failure, std::size_t) {
                             self->onRequest(failure);
                         });
    }

    void onRequest(beast::error_code failure) {
        if (failure || !websocket::is_upgrade(Request))
            return finish();
        // The websocket stream runs its own timers from here on, so the deadline of the TCP stream
        // is switched off.
        beast::get_lowest_layer(Socket).expires_never();
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = std::chrono::seconds(State.Limits.HandshakeSeconds);
        timeouts.idle_timeout = std::chrono::seconds(State.Limits.IdleSeconds);
        timeouts.keep_alive_pings = false;
        Socket.set_option(timeouts);
        Socket.read_message_max(State.Limits.MessageBytes);
        Socket.async_accept(Request, [self = shared_from_this()](beast::error_code failure) {
            self->onAccepted(failure);
        });
    }

    void onAccepted(beast::error_code failure) {
        if (failure)
            return finish();
        const std::string_view target(Request.target().data(), Request.target().size());
        if (target == "/new")
            openRoom();
        else if (target.starts_with("/join/"))
            joinRoom(std::string(target.substr(6)));
        else
            return finish();
        if (!Finished)
            read();
    }

    // Refuses when the address has its full share of rooms, no code could be made or the code is
    // taken. The creator gets the code in a text message; game traffic goes out as binary.
    void openRoom() {
        int& rooms = State.RoomsByAddress[Address];
        std::optional<std::string> code = newRoomCode();
        if (rooms >= State.Limits.RoomsPerAddress || !code || State.Rooms.contains(*code))
            return finish();
        ++rooms;
        InRoom = std::make_shared<Room>(Room{*code, Address, {}});
        InRoom->Members[0] = weak_from_this();
        State.Rooms[*code] = InRoom;
        deliver({true, "room " + *code});
    }

    // Joins only while the creator's Member still exists and the second place is free, so a third
    // connection is refused.
    void joinRoom(const std::string& code) {
        const auto found = looksLikeRoomCode(code) ? State.Rooms.find(code) : State.Rooms.end();
        if (found == State.Rooms.end() || found->second->Members[0].expired() ||
            !found->second->Members[1].expired())
            return finish();
        InRoom = found->second;
        Side = 1;
        InRoom->Members[1] = weak_from_this();
    }

    void read() {
        Buffer.clear();
        Socket.async_read(Buffer,
                          [self = shared_from_this()](beast::error_code failure, std::size_t) {
                              self->onRead(failure);
                          });
    }

    void onRead(beast::error_code failure) {
        // The partner may have ended this connection while the read was pending. The token is
        // taken last, so only a message that arrived is charged; having none left ends the
        // connection.
        if (failure || Finished || !takeToken(Rate, secondsNow()))
            return finish();
        if (!Socket.got_binary())
            return finish();
        // With no partner yet, the message is dropped, not queued.
        if (InRoom)
            if (const std::shared_ptr<Member> other = InRoom->Members[1 - Side].lock())
                other->deliver({false, beast::buffers_to_string(Buffer.data())});
        read();
    }

    void deliver(Outgoing message) {
        if (Finished)
            return;
        // A peer that reads too slowly fills its queue and is cut off; the count includes the
        // message being written.
        if (Outbox.size() >= State.Limits.QueuedPerConnection)
            return finish();
        Outbox.push_back(std::move(message));
        if (!Writing)
            writeNext();
    }

    // A websocket stream allows one write at a time, so each completed write starts the next. The
    // front message stays queued until then because async_write reads its bytes in place, and
    // push_back on a deque does not move it.
    void writeNext() {
        if (Outbox.empty() || Finished) {
            Writing = false;
            return;
        }
        Writing = true;
        Socket.text(Outbox.front().Text);
        Socket.async_write(asio::buffer(Outbox.front().Bytes),
                           [self = shared_from_this()](beast::error_code failure, std::size_t) {
                               if (failure)
                                   return self->finish();
                               self->Outbox.pop_front();
                               self->writeNext();
                           });
    }

    // Ends this connection, and with it the room and the other's connection.
    void finish() {
        if (Finished)
            return;
        // Set before the partner is ended: its finish calls back into this one, which then returns
        // at once.
        Finished = true;
        if (InRoom) {
            const std::shared_ptr<Room> room = std::move(InRoom);
            dropRoom(State, room);
            if (const std::shared_ptr<Member> other = room->Members[1 - Side].lock())
                other->finish();
        }
        // Closing makes pending reads and writes complete with an error, and their handlers then
        // release this Member.
        beast::error_code ignored;
        beast::get_lowest_layer(Socket).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(Socket).close();
    }
};

// Both partners call this as they finish. The second finds no entry, or another room under the
// same code, and leaves the creator's count alone.
void dropRoom(RelayState& state, const std::shared_ptr<Room>& room) {
    const auto found = state.Rooms.find(room->Code);
    if (found == state.Rooms.end() || found->second != room)
        return;
    state.Rooms.erase(found);
    if (--state.RoomsByAddress[room->CreatorAddress] <= 0)
        state.RoomsByAddress.erase(room->CreatorAddress);
}

// A refused socket closes when the handler returns. The next accept starts whatever the outcome,
// which keeps io.run going; acceptor and state are held by reference and must outlive it.
void acceptNext(tcp::acceptor& acceptor, RelayState& state) {
    acceptor.async_accept([&acceptor, &state](beast::error_code failure, tcp::socket socket) {
        if (!failure) {
            beast::error_code unknown;
            const tcp::endpoint peer = socket.remote_endpoint(unknown);
            const std::string address = unknown ? "" : peer.address().to_string();
            const auto known = state.ConnectionsByAddress.find(address);
            const int fromThere = known == state.ConnectionsByAddress.end() ? 0 : known->second;
            if (!unknown && state.Connections < state.Limits.Connections &&
                fromThere < state.Limits.ConnectionsPerAddress)
                std::make_shared<Member>(state, std::move(socket), address)->start();
        }
        acceptNext(acceptor, state);
    });
}

} // namespace

// Blocks in io.run once listening. Port 0 lets the system choose, so the callback is given the
// port actually bound.
bool runRelay(unsigned short port, const RelayLimits& limits,
              const std::function<void(unsigned short)>& listening, std::string& problem) {
    asio::io_context io(1);
    tcp::acceptor acceptor(io);
    const tcp::endpoint where(tcp::v4(), port);
    beast::error_code failure;
    if (acceptor.open(where.protocol(), failure) ||
        acceptor.set_option(tcp::acceptor::reuse_address(true), failure) ||
        acceptor.bind(where, failure) || acceptor.listen(1024, failure)) {
        problem = "cannot listen on port " + std::to_string(port) + ": " + failure.message();
        return false;
    }
    RelayState state{limits, {}, {}, {}, 0};
    listening(acceptor.local_endpoint().port());
    acceptNext(acceptor, state);
    io.run();
    return true;
}

} // namespace relay
