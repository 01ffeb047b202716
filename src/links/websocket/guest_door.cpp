/*
 * Listens for TCP connections and takes each through its HTTP request, the WebSocket handshake,
 * the room code and a first game message, under one time limit. Those that pass wait in Ready for
 * nextGuest; the others are reported through Refused with a reason. The order is open, then
 * nextGuest as often as needed, then shut, which the destructor also calls. The work is done in
 * handlers on one io_context, so it moves only while that is run. Handlers share the Lobby, which
 * keeps it alive until they have finished.
 */
#include "links/websocket/guest_door.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <vector>

#include "around/network/game_address.hpp"
#include "around/network/message.hpp"
#include "around/network/room_code.hpp"
#include "links/websocket/waiting.hpp"
#include "links/websocket/websocket_link.hpp"

namespace net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct Visitor;

// One address listened on, and its pause when connections cannot be taken.
struct Listener {
    // The acceptor and its pause run on the lobby's io_context, so their handlers do not overlap
    // with the visitors' own.
    explicit Listener(asio::io_context& io) : Acceptor(io), Pause(io) {}
    tcp::acceptor Acceptor;
    asio::steady_timer Pause;
};

// The state behind a GuestDoor, held by shared_ptr so that a handler still pending can use it.
struct Lobby {
    Lobby(DoorTerms terms, Refusal refused)
        : Terms(std::move(terms)), Refused(std::move(refused)) {}
    DoorTerms Terms;
    Refusal Refused;
    // Shared because an accepted link is given it too and may outlast the door. The 1 tells Asio
    // that a single thread runs it.
    std::shared_ptr<asio::io_context> Io = std::make_shared<asio::io_context>(1);
    // Held by pointer, so a Listener stays in place when the vector grows: acceptNext's handlers
    // keep a reference to it.
    std::vector<std::unique_ptr<Listener>> Listeners;
    // Weak, because a Visitor holds the Lobby: strong pointers both ways would keep both alive for
    // good. A visitor lives through the handlers it has pending.
    std::deque<std::weak_ptr<Visitor>> Visitors; // being met, oldest first
    std::deque<Arrival> Ready;
    std::string NoIpv6; // why IPv6 is not listened on, when every address is
    // Once set, nothing more is accepted and no refusal is reported.
    bool Shut = false;
};

namespace {

constexpr std::uint32_t LongestRequest = 8192;
constexpr double PauseSeconds = 0.1;
constexpr double ClosingSeconds = 1;
// How far a visitor may run past its limit, roughly: with 5 seconds allowed, it is cut by about
// 5.1.
constexpr double WatchSeconds = 0.1;
constexpr const char* NoCode =
    "This game lets in only the friend with its code: join with the whole address the host gave, "
    "HOST:PORT/CODE.";
constexpr const char* WrongCode =
    "That is not the code of the game at this address: ask the host for its address again.";

std::string addressText(const tcp::endpoint& end) {
    return hostAndPort(end.address().to_string(), std::to_string(end.port()));
}

// A far side that went away shows up under different codes, depending on whether HTTP, TCP or the
// WebSocket noticed it first.
bool left(const beast::error_code& failure) {
    return failure == http::error::end_of_stream || failure == asio::error::eof ||
           failure == asio::error::connection_reset || failure == websocket::error::closed;
}

std::string lateFault(double seconds) {
    // The fraction is dropped: 2.5 is told as 2 seconds.
    return "it did not say who it is within " + std::to_string(static_cast<int>(seconds)) +
           " seconds";
}

std::string requestFault(const beast::error_code& failure, double seconds) {
    if (failure == beast::error::timeout)
        return lateFault(seconds);
    if (left(failure))
        return "it closed the connection before saying who it is";
    if (failure == http::error::header_limit || failure == http::error::buffer_overflow)
        return "its request was too long";
    return "it sent what is not a WebSocket request (" + failure.message() + ")";
}

std::string helloFault(const beast::error_code& failure, double seconds) {
    if (failure == beast::error::timeout)
        return lateFault(seconds);
    if (left(failure))
        return "it closed the connection before saying who it is";
    if (failure == websocket::error::message_too_big)
        return "it sent a message larger than any the game sends";
    return "its messages could not be read (" + failure.message() + ")";
}

} // namespace

// A connection being met: its request, the WebSocket's handshake, the code, and its hello, all
// within the stranger's time.
struct Visitor : std::enable_shared_from_this<Visitor> {
    // Door is declared before Deadline and so is set up first, which makes Door->Io usable here;
    // the parameter `door` has been moved from by then. Reading begins in start() instead, since
    // shared_from_this does not work inside a constructor.
    Visitor(std::shared_ptr<Lobby> door, tcp::socket socket)
        : Door(std::move(door)), Socket(std::make_unique<WebSocket>(std::move(socket))),
          Deadline(*Door->Io) {
        beast::error_code unknown;
        // The far side may already be gone; the form with an error code keeps that from throwing.
        // The text is kept because the socket may later be closed or handed on.
        const tcp::endpoint far = lowest().socket().remote_endpoint(unknown);
        From = unknown ? "an unknown address" : addressText(far);
    }

    std::shared_ptr<Lobby> Door;
    std::unique_ptr<WebSocket> Socket;
    asio::steady_timer Deadline;
    // Used for the request and then for the hello, so it must be empty between the two.
    beast::flat_buffer Buffer;
    // Kept as a member because the code is read from its target after the handshake.
    http::request_parser<http::empty_body> Request;
    std::string From;
    // Set once in start() and not moved on by progress, so sending slowly wins no extra time.
    SteadyClock::time_point Until;
    bool Greeted = false; // its WebSocket handshake was answered
    // The verdict is given, for or against. Handlers that arrive later see it and leave, so a
    // visitor is not judged twice.
    bool Done = false;

    // Must not be called once takeHello has handed Socket on, for it is null then.
    beast::tcp_stream& lowest() { return beast::get_lowest_layer(*Socket); }

    // Ends the connection without a WebSocket close. Operations still pending come back with an
    // error, and their handlers let go of the visitor. Errors are ignored because the socket may
    // be closed already.
    void cut() {
        if (!Socket)
            return;
        beast::error_code ignored;
        lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
        lowest().socket().close(ignored);
    }

    void refuse(const std::string& reason) {
        if (Done)
            return;
        // Set before the cut, so that the handlers the cut sets off find the verdict made.
        Done = true;
        Deadline.cancel();
        cut();
        if (!Door->Shut)
            Door->Refused(From, reason);
    }

    void start() {
        Until = deadlineAfter(Door->Terms.StrangerSeconds);
        watch();
        Request.header_limit(LongestRequest);
        // Covers the reading of the request only; `Until` covers the whole meeting.
        lowest().expires_after(secondsFrom(Door->Terms.StrangerSeconds));
        http::async_read(lowest(), Buffer, Request,
                         [self = shared_from_this()](beast::error_code failure, std::size_t) {
                             self->takeRequest(failure);
                         });
    }

    // Looks every so often whether its time is up. Beast, having found a fault in what came
    // (a message declared too large, a bad frame), waits for the other side to close before it
    // says which: that side is not waited for.
    void watch() {
        Deadline.expires_after(secondsFrom(WatchSeconds));
        Deadline.async_wait([self = shared_from_this()](beast::error_code failure) {
            if (failure)
                return;
            // Four cases follow. Judged, still holding its socket: it is being turned away, so
            // keep watching and cut it when late. Judged without a socket: it became a guest, so
            // stop. Not judged and late: refuse it. Otherwise look again after the next interval.
            const bool late = SteadyClock::now() >= self->Until;
            if (self->Done && self->Socket && late)
                return self->cut(); // the words said to it were not taken in time
            if (self->Done)
                return self->Socket ? self->watch() : void();
            if (late)
                return self->refuse(lateFault(self->Door->Terms.StrangerSeconds));
            if (self->Greeted && !self->Socket->is_open()) {
                beast::error_code ignored;
                // Ends the waiting read, so that takeHello is called with the fault Beast found.
                self->lowest().socket().shutdown(tcp::socket::shutdown_receive, ignored);
            }
            self->watch();
        });
    }

    void takeRequest(const beast::error_code& failure) {
        if (Done)
            return;
        if (failure)
            return refuse(requestFault(failure, Door->Terms.StrangerSeconds));
        if (!websocket::is_upgrade(Request.get()))
            return refuse("it is not a WebSocket request");
        // Bytes left over would stand in front of the hello, as the next read appends to the same
        // buffer.
        if (Buffer.size() > 0)
            return refuse("it sent more than its request before it was answered");
        // The WebSocket stream has time limits of its own from here on, and the TCP stream's timer
        // must not run beside them.
        lowest().expires_never();
        // Beast's own close after a fault it finds waits this long for the other side at most.
        websocket::stream_base::timeout limits{};
        limits.handshake_timeout = secondsFrom(ClosingSeconds);
        limits.idle_timeout = secondsFrom(Door->Terms.StrangerSeconds);
        limits.keep_alive_pings = false;
        Socket->set_option(limits);
        prepareSocket(*Socket);
        Socket->async_accept(Request.get(), [self = shared_from_this()](beast::error_code error) {
            self->takeHandshake(error);
        });
    }

    void takeHandshake(const beast::error_code& failure) {
        if (Done)
            return;
        if (failure)
            return refuse("its WebSocket handshake failed (" + failure.message() + ")");
        const auto target = Request.get().target();
        // The code is judged only after the handshake, because the sentence for a wrong one has to
        // travel as a WebSocket message.
        const std::string code = codeInPath(std::string_view(target.data(), target.size()));
        if (!sameRoomCode(code, Door->Terms.Code))
            return turnAway(code.empty() ? "it gave no code" : "it gave a wrong code",
                            code.empty() ? NoCode : WrongCode);
        Greeted = true;
        Socket->async_read(Buffer,
                           [self = shared_from_this()](beast::error_code error, std::size_t) {
                               self->takeHello(error);
                           });
    }

    void takeHello(const beast::error_code& failure) {
        if (Done)
            return;
        if (failure)
            return refuse(helloFault(failure, Door->Terms.StrangerSeconds));
        if (Socket->got_text())
            return refuse("it sent text, not the game's messages");
        std::string bytes = beast::buffers_to_string(Buffer.data());
        const ReadResult read = decodeMessage(bytes);
        if (read.Problem == ReadProblem::OtherProtocol)
            return refuse("it speaks another version of the network messages");
        // A resume comes from the guest whose link broke: the game checks its secret.
        if (!read.Read ||
            (read.Read->Kind != MessageKind::Hello && read.Read->Kind != MessageKind::Resume))
            return refuse("it did not say hello");
        // From here the link belongs to the game: with the timer cancelled and Socket moved away,
        // the visitor can no longer cut it.
        Done = true;
        Deadline.cancel();
        std::deque<std::string> hello;
        // The hello is already off the socket, so its bytes go along with the link.
        hello.push_back(std::move(bytes));
        Door->Ready.push_back(
            {linkOnSocket(Door->Io, std::move(Socket), std::move(hello), FarEnd::Game), From});
    }

    // Refused with a sentence its game shows, then closed, within its time still.
    void turnAway(const std::string& reason, const std::string& words) {
        // Frees its place at once, since stillMet drops visitors that are done. Deadline is left
        // running on purpose: watch() cuts the connection if the words are not taken in time.
        Done = true;
        if (!Door->Shut)
            Door->Refused(From, reason);
        Message refusal = messageOf(MessageKind::Refuse);
        refusal.Text = words;
        // Shared with the handler, because the buffer must live until the write has finished.
        auto bytes = std::make_shared<std::string>(encodeMessage(refusal));
        Socket->async_write(asio::buffer(*bytes), [self = shared_from_this(),
                                                   bytes](beast::error_code failure, std::size_t) {
            if (failure)
                return self->cut();
            // Begun only after the write is through, so the sentence goes out ahead of the close.
            self->Socket->async_close(websocket::close_code::policy_error,
                                      [self](beast::error_code) {
                                          self->Deadline.cancel();
                                          self->cut();
                                      });
        });
    }
};

namespace {

// Forgets the visitors met to the end, and gives how many are still being met.
std::size_t stillMet(Lobby& lobby) {
    std::erase_if(lobby.Visitors, [](const std::weak_ptr<Visitor>& visitor) {
        const std::shared_ptr<Visitor> there = visitor.lock();
        // Someone being turned away counts as done, though its socket may still be open.
        return !there || there->Done;
    });
    return lobby.Visitors.size();
}

void refuseOldest(Lobby& lobby, const std::string& reason) {
    // stillMet also clears the finished ones away, so the front is now the oldest visitor still
    // being met.
    if (stillMet(lobby) == 0)
        return;
    if (const std::shared_ptr<Visitor> oldest = lobby.Visitors.front().lock())
        oldest->refuse(reason);
    lobby.Visitors.pop_front();
}

void acceptNext(const std::shared_ptr<Lobby>& lobby, Listener& listener) {
    listener.Acceptor.async_accept(
        [lobby, &listener](beast::error_code failure, tcp::socket socket) {
            // Closing the acceptor in shut() ends the pending accept with operation_aborted;
            // without this return it would count as a failure and begin a pause.
            if (lobby->Shut || failure == asio::error::operation_aborted)
                return;
            if (failure) {
                // Out of descriptors, most likely: make room, and take a pause rather than spin.
                refuseOldest(*lobby, "too many connections came at once");
                listener.Pause.expires_after(secondsFrom(PauseSeconds));
                listener.Pause.async_wait([lobby, &listener](beast::error_code stopped) {
                    if (!stopped && !lobby->Shut)
                        acceptNext(lobby, listener);
                });
                return;
            }
            // With MostAtOnce 4 and four being met, a fifth pushes out the oldest and the count is
            // four again. Silent connections thus cannot keep a new one from being heard.
            if (stillMet(*lobby) >= lobby->Terms.MostAtOnce)
                refuseOldest(*lobby, "too many connections came at once");
            auto visitor = std::make_shared<Visitor>(lobby, std::move(socket));
            lobby->Visitors.push_back(visitor);
            visitor->start();
            // One accept is pending for a listener at a time, and each one taken asks for the
            // next.
            acceptNext(lobby, listener);
        });
}

bool listenOn(Lobby& lobby, const tcp::endpoint& where, beast::error_code& failure) {
    auto listener = std::make_unique<Listener>(*lobby.Io);
    tcp::acceptor& acceptor = listener->Acceptor;
    // Each call gives back its error code, which is true on failure, so the chain stops at the
    // first fault and leaves it in `failure`. v6_only keeps the IPv6 socket off the IPv4 side of
    // the port, which has a listener of its own.
    if (acceptor.open(where.protocol(), failure) ||
        acceptor.set_option(tcp::acceptor::reuse_address(true), failure) ||
        (where.address().is_v6() && acceptor.set_option(asio::ip::v6_only(true), failure)) ||
        acceptor.bind(where, failure) ||
        acceptor.listen(asio::socket_base::max_listen_connections, failure))
        return false;
    lobby.Listeners.push_back(std::move(listener));
    return true;
}

} // namespace

GuestDoor::GuestDoor(DoorTerms terms, Refusal refused)
    : State(std::make_shared<Lobby>(std::move(terms), std::move(refused))) {}

GuestDoor::~GuestDoor() {
    try {
        shut();
    } catch (...) { // NOLINT(bugprone-empty-catch): a door that fails to close is shut all the same
    }
}

// May be called twice: the second time the visitors are done and Ready is empty, so nothing is
// reported again.
void GuestDoor::shut() {
    for (const std::unique_ptr<Listener>& listener : State->Listeners) {
        beast::error_code ignored;
        listener->Acceptor.close(ignored);
        listener->Pause.cancel();
    }
    for (const std::weak_ptr<Visitor>& visitor : State->Visitors)
        if (const std::shared_ptr<Visitor> there = visitor.lock())
            there->refuse("the game began with its guest");
    for (Arrival& arrival : State->Ready)
        State->Refused(arrival.From, "the game began with its guest");
    State->Ready.clear();
    // Set after the loops above, because refuse() reports nothing once it is true.
    State->Shut = true;
    // What was begun ends now, while the door's state is still whole.
    State->Io->restart();
    // Runs the handlers just cancelled, without waiting for new events. They hold the Lobby, which
    // owns the io_context that holds them, so they must run to release it. restart() comes first
    // because a stopped io_context would run none.
    State->Io->poll();
}

bool GuestDoor::open(std::string& problem) {
    Lobby& lobby = *State;
    const std::string portText = std::to_string(lobby.Terms.Port);
    beast::error_code failure;
    if (!lobby.Terms.Address.empty()) {
        const asio::ip::address address = asio::ip::make_address(lobby.Terms.Address, failure);
        if (failure) {
            problem = "cannot listen on '" + lobby.Terms.Address + "': it is not an IP address";
            return false;
        }
        if (!listenOn(lobby, {address, lobby.Terms.Port}, failure)) {
            problem = "cannot listen on " + hostAndPort(lobby.Terms.Address, portText) + ": " +
                      failure.message();
            return false;
        }
    } else {
        // IPv4 must work or the door does not open, while a failure of IPv6 is only noted for
        // where(). With Port 0 the system picks a port, and port() passes the same one to the IPv6
        // listener.
        if (!listenOn(lobby, {tcp::v4(), lobby.Terms.Port}, failure)) {
            problem = "cannot listen on port " + portText + ": " + failure.message();
            return false;
        }
        // IPv6 on the same port, where the machine has it.
        if (!listenOn(lobby, {tcp::v6(), port()}, failure))
            lobby.NoIpv6 = failure.message();
    }
    for (const std::unique_ptr<Listener>& listener : lobby.Listeners)
        acceptNext(State, *listener);
    return true;
}

unsigned short GuestDoor::port() const {
    // Gives 0 before open() and after shut(), when there is no local endpoint to ask.
    beast::error_code unknown;
    return State->Listeners.empty()
               ? 0
               : State->Listeners.front()->Acceptor.local_endpoint(unknown).port();
}

bool GuestDoor::everywhere() const {
    return State->Terms.Address.empty();
}

std::string GuestDoor::where() const {
    if (!everywhere())
        return State->Terms.Address + " only";
    if (!State->NoIpv6.empty())
        return "every IPv4 address of this machine (not IPv6: " + State->NoIpv6 + ")";
    return "every IPv4 and IPv6 address of this machine";
}

std::optional<Arrival> GuestDoor::nextGuest(double seconds) {
    Lobby& lobby = *State;
    // Stops as soon as one guest is ready; others stay in Ready for the next call, and visitors
    // half met go on from where they were.
    runUntil(
        *lobby.Io, [&] { return !lobby.Ready.empty(); }, deadlineAfter(seconds));
    if (lobby.Ready.empty())
        return std::nullopt;
    Arrival guest = std::move(lobby.Ready.front());
    lobby.Ready.pop_front();
    return guest;
}

} // namespace net
