#include "links/websocket/websocket_link.hpp"

#include <array>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <optional>

#include "around/network/game_address.hpp"
#include "around/network/message.hpp"
#include "links/websocket/waiting.hpp"

namespace net {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr double ClosingSeconds = 1;
constexpr double ProbeSeconds = 2;

// Cuts the connection under the WebSocket: every operation on it ends at once.
void cut(WebSocket& socket) {
    beast::error_code ignored;
    tcp::socket& below = beast::get_lowest_layer(socket).socket();
    below.shutdown(tcp::socket::shutdown_both, ignored);
    below.close(ignored);
}

// After the meeting only the closing handshake has a time of its own: the game's waits are its own.
void setGameTimeouts(WebSocket& socket) {
    beast::get_lowest_layer(socket).expires_never();
    websocket::stream_base::timeout limits{};
    limits.handshake_timeout = secondsFrom(ClosingSeconds);
    limits.idle_timeout = websocket::stream_base::none();
    limits.keep_alive_pings = false;
    socket.set_option(limits);
}

// The relay's close code when the other's link broke and the room waits for both to come back.
constexpr std::uint16_t RelayComeBack = 4002;

struct WebSocketLink : Transport {
    std::shared_ptr<asio::io_context> Io;
    std::unique_ptr<WebSocket> Socket;
    FarEnd End;
    tcp::endpoint Far; // where the other end was, to look again whether a relay is still there
    beast::flat_buffer Buffer;
    std::deque<std::string> Inbox;
    bool Reading = false;
    bool Writing = false;
    bool Gone = false;
    bool Closed = false;
    bool Probed = false;
    std::string Fault;           // why the link went, when this side knows
    std::uint16_t CloseCode = 0; // the other end's close frame's, when one came

    WebSocketLink(std::shared_ptr<asio::io_context> io, std::unique_ptr<WebSocket> socket,
                  std::deque<std::string> waiting, FarEnd end)
        : Io(std::move(io)), Socket(std::move(socket)), End(end), Inbox(std::move(waiting)) {
        beast::error_code unknown;
        Far = beast::get_lowest_layer(*Socket).socket().remote_endpoint(unknown);
        setGameTimeouts(*Socket);
    }

    ~WebSocketLink() override {
        try {
            close();
        } catch (
            ...) { // NOLINT(bugprone-empty-catch): a link that fails to close is gone all the same
        }
    }

    void lose(const std::string& fault) {
        if (Gone)
            return;
        Gone = true;
        Fault = fault;
    }

    // What a read that failed says of the other end; empty when it only left.
    std::string readFault(const beast::error_code& failure) const {
        if (failure == websocket::error::closed) {
            // The other's link broke, the room waits: the game says how that ends.
            if (End == FarEnd::Relay && Socket->reason().code == RelayComeBack)
                return "";
            const std::string reason(Socket->reason().reason.c_str());
            return End == FarEnd::Relay && !reason.empty()
                       ? "The relay closed the link: " + reason + "."
                       : "";
        }
        if (failure == websocket::error::message_too_big)
            return "The other game sent a message larger than any the game sends; the link is "
                   "closed.";
        if (failure == asio::error::eof || failure == beast::http::error::end_of_stream ||
            failure == asio::error::connection_reset || failure == asio::error::operation_aborted)
            return "";
        return "The link to the other game broke (" + failure.message() + ").";
    }

    void startReading() {
        if (Reading || Gone)
            return;
        Reading = true;
        Socket->async_read(Buffer, [this](beast::error_code failure, std::size_t) {
            Reading = false;
            if (failure == websocket::error::closed)
                CloseCode = Socket->reason().code;
            if (failure)
                return lose(readFault(failure));
            // A text is taken as it comes (a relay speaks so): the reader refuses it as a message.
            Inbox.push_back(beast::buffers_to_string(Buffer.data()));
            Buffer.consume(Buffer.size());
        });
    }

    bool send(std::string_view message) override {
        if (Gone)
            return false;
        auto bytes = std::make_shared<std::string>(message);
        auto written = std::make_shared<bool>(false);
        Writing = true;
        Socket->async_write(asio::buffer(*bytes),
                            [this, bytes, written](beast::error_code failure, std::size_t) {
                                *written = true;
                                Writing = false;
                                if (failure)
                                    lose(readFault(failure));
                            });
        runUntil(
            *Io, [&] { return *written; }, deadlineAfter(SendSeconds));
        if (!*written) {
            lose("The other game took nothing of what was sent for " +
                 std::to_string(static_cast<int>(SendSeconds)) + " seconds; the link is closed.");
            cut(*Socket);
            runUntil(
                *Io, [&] { return *written; }, deadlineAfter(ClosingSeconds));
        }
        return !Gone;
    }

    Received receive(std::string& into, double seconds) override {
        const auto deadline = deadlineAfter(seconds);
        startReading();
        if (Inbox.empty() && seconds <= 0) { // what came already, without waiting
            if (Io->stopped())
                Io->restart();
            Io->poll();
        }
        runUntil(
            *Io, [&] { return !Inbox.empty() || Gone; }, deadline);
        if (!Inbox.empty()) {
            into = std::move(Inbox.front());
            Inbox.pop_front();
            startReading();
            return Received::Message;
        }
        return Gone ? Received::Closed : Received::Nothing;
    }

    void close() override {
        if (Closed)
            return;
        Closed = true;
        if (!Gone && Socket->is_open()) {
            auto closed = std::make_shared<bool>(false);
            Socket->async_close(websocket::close_code::normal,
                                [closed](beast::error_code) { *closed = true; });
            runUntil(
                *Io, [&] { return *closed && !Reading; }, deadlineAfter(ClosingSeconds));
        }
        if (!Gone)
            lose("");
        cut(*Socket);
        runUntil(
            *Io, [&] { return !Reading && !Writing; }, deadlineAfter(ClosingSeconds));
    }

    // A relay's link closed without a word: whether the relay is still there tells who went.
    std::string lookAtRelay() {
        tcp::socket probe(*Io);
        auto done = std::make_shared<std::optional<beast::error_code>>();
        probe.async_connect(Far, [done](beast::error_code failure) { *done = failure; });
        runUntil(
            *Io, [&] { return done->has_value(); }, deadlineAfter(ProbeSeconds));
        if (!done->has_value()) {
            beast::error_code ignored;
            probe.close(ignored);
            runUntil(
                *Io, [&] { return done->has_value(); }, deadlineAfter(ClosingSeconds));
            return "The link to the relay is gone.";
        }
        if (**done)
            return "The relay has stopped.";
        // A relay that is going may still complete a connection: only an answer tells it is there.
        return relayAnswers(probe) ? "" : "The relay has stopped.";
    }

    // Whether the relay answers a request for its status on the probe's connection.
    bool relayAnswers(tcp::socket& probe) {
        static constexpr std::string_view Request = "GET /status HTTP/1.1\r\nHost: relay\r\n\r\n";
        auto wrote = std::make_shared<std::optional<beast::error_code>>();
        asio::async_write(probe, asio::buffer(Request.data(), Request.size()),
                          [wrote](beast::error_code failure, std::size_t) { *wrote = failure; });
        runUntil(
            *Io, [&] { return wrote->has_value(); }, deadlineAfter(ProbeSeconds));
        auto answer = std::make_shared<std::array<char, 16>>();
        auto read = std::make_shared<std::optional<std::size_t>>();
        if (wrote->has_value() && !**wrote)
            probe.async_read_some(asio::buffer(*answer),
                                  [read, answer](beast::error_code failure, std::size_t bytes) {
                                      *read = failure ? 0 : bytes;
                                  });
        runUntil(
            *Io, [&] { return read->has_value(); }, deadlineAfter(ProbeSeconds));
        beast::error_code ignored;
        probe.close(ignored);
        runUntil(
            *Io, [&] { return read->has_value() || !wrote->has_value(); },
            deadlineAfter(ClosingSeconds));
        return read->has_value() && **read > 0;
    }

    std::string whyGone() override {
        if (Fault.empty() && End == FarEnd::Relay && !Probed && !Closed) {
            Probed = true;
            Fault = lookAtRelay();
        }
        return Fault;
    }

    // A relay's room waits for both games after a link broke (4002), and a link to a relay that
    // ended without a word may come back (whether the relay is still there is looked at only if
    // it does not); a relay that stopped or closed it for a reason of its own, not.
    bool mayComeBack() override {
        return End != FarEnd::Relay || CloseCode == RelayComeBack || CloseCode == 0;
    }
};

std::string reachProblem(std::string_view address, const beast::error_code& failure,
                         double seconds) {
    const std::string why =
        failure == beast::error::timeout || failure == asio::error::timed_out
            ? "no answer within " + std::to_string(static_cast<int>(seconds)) + " seconds"
            : failure.message();
    return "cannot reach " + std::string(address) + ": " + why;
}

// Waits for an operation whose handler sets `failure`; a deadline passed cuts the connection.
bool finished(asio::io_context& io, WebSocket& socket,
              const std::shared_ptr<std::optional<beast::error_code>>& failure,
              std::chrono::steady_clock::time_point deadline,
              const std::function<void()>& between) {
    runUntil(
        io, [&] { return failure->has_value(); }, deadline, between);
    if (failure->has_value())
        return !**failure;
    cut(socket);
    runUntil(
        io, [&] { return failure->has_value(); }, deadlineAfter(ClosingSeconds));
    *failure = beast::error::timeout;
    return false;
}

} // namespace

void prepareSocket(WebSocket& socket) {
    beast::error_code ignored;
    beast::get_lowest_layer(socket).socket().set_option(tcp::no_delay(true), ignored);
    socket.binary(true);
    socket.read_message_max(MaxMessageBytes);
    socket.auto_fragment(false);
}

std::unique_ptr<Transport> linkOnSocket(std::shared_ptr<asio::io_context> io,
                                        std::unique_ptr<WebSocket> socket,
                                        std::deque<std::string> waiting, FarEnd end) {
    return std::make_unique<WebSocketLink>(std::move(io), std::move(socket), std::move(waiting),
                                           end);
}

std::unique_ptr<Transport> connectToGame(std::string_view address, double seconds,
                                         std::string& problem,
                                         const std::function<void()>& meanwhile) {
    const std::optional<GameAddress> where = readGameAddress(address);
    if (!where) {
        problem = "'" + std::string(address) +
                  "' is not an address: give HOST:PORT/CODE as the host gave it ([ADDRESS]:PORT "
                  "for an IPv6 one)";
        return nullptr;
    }
    const auto deadline = deadlineAfter(seconds);
    auto io = std::make_shared<asio::io_context>(1);
    auto socket = std::make_unique<WebSocket>(*io);
    auto failure = std::make_shared<std::optional<beast::error_code>>();
    tcp::resolver resolver(*io);
    tcp::resolver::results_type found;
    resolver.async_resolve(
        where->Host, where->Port,
        [failure, &found](beast::error_code error, tcp::resolver::results_type results) {
            found = std::move(results);
            *failure = error;
        });
    runUntil(
        *io, [&] { return failure->has_value(); }, deadline, meanwhile);
    if (!failure->has_value()) {
        resolver.cancel();
        runUntil(
            *io, [&] { return failure->has_value(); }, deadlineAfter(ClosingSeconds));
        *failure = beast::error::timeout;
    }
    bool reached = !**failure;
    if (reached) {
        failure->reset();
        beast::get_lowest_layer(*socket).expires_at(deadline);
        beast::get_lowest_layer(*socket).async_connect(
            found, [failure](beast::error_code error, const tcp::endpoint&) { *failure = error; });
        reached = finished(*io, *socket, failure, deadline, meanwhile);
    }
    if (reached) {
        failure->reset();
        beast::get_lowest_layer(*socket).expires_never();
        websocket::stream_base::timeout limits{};
        limits.handshake_timeout = secondsFrom(secondsUntil(deadline));
        limits.idle_timeout = websocket::stream_base::none();
        limits.keep_alive_pings = false;
        socket->set_option(limits);
        socket->async_handshake(hostAndPort(where->Host, where->Port), where->Path,
                                [failure](beast::error_code error) { *failure = error; });
        reached = finished(*io, *socket, failure, deadline, meanwhile);
    }
    if (!reached) {
        problem = reachProblem(address, **failure, seconds);
        return nullptr;
    }
    prepareSocket(*socket);
    return linkOnSocket(std::move(io), std::move(socket), {},
                        where->RelayRoom ? FarEnd::Relay : FarEnd::Game);
}

} // namespace net
