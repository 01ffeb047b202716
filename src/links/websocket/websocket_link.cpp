#include "links/websocket/websocket_link.hpp"

#include <sys/socket.h>
#include <sys/time.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>

#include "around/network/message.hpp"

namespace net {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr double ClosingSeconds = 1;
constexpr int HandshakeSeconds = 5;

struct WebSocketLink : Transport {
    asio::io_context Io;
    beast::websocket::stream<tcp::socket> Socket{Io};
    beast::flat_buffer Buffer;
    std::deque<std::string> Inbox;
    bool Reading = false;
    bool Gone = false;

    ~WebSocketLink() override {
        try {
            close();
        } catch (
            ...) { // NOLINT(bugprone-empty-catch): a link that fails to close is gone all the same
        }
    }

    // Runs handlers until `done` holds or the deadline passes.
    template <typename Done> void runUntil(Done done, Clock::time_point deadline) {
        while (!done()) {
            if (Io.stopped())
                Io.restart();
            if (Io.run_one_until(deadline) == 0 && Clock::now() >= deadline)
                return;
        }
    }

    void startReading() {
        if (Reading || Gone)
            return;
        Reading = true;
        Socket.async_read(Buffer, [this](beast::error_code failure, std::size_t) {
            Reading = false;
            if (failure) {
                Gone = true;
                return;
            }
            Inbox.push_back(beast::buffers_to_string(Buffer.data()));
            Buffer.consume(Buffer.size());
        });
    }

    bool send(std::string_view message) override {
        if (Gone)
            return false;
        bool written = false;
        Socket.async_write(asio::buffer(message.data(), message.size()),
                           [this, &written](beast::error_code failure, std::size_t) {
                               written = true;
                               if (failure)
                                   Gone = true;
                           });
        runUntil([&] { return written; }, Clock::time_point::max());
        return !Gone;
    }

    Received receive(std::string& into, double seconds) override {
        const auto deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(std::max(0.0, seconds)));
        startReading();
        if (Inbox.empty() && seconds <= 0) { // what came already, without waiting
            if (Io.stopped())
                Io.restart();
            Io.poll();
        }
        runUntil([&] { return !Inbox.empty() || Gone; }, deadline);
        if (!Inbox.empty()) {
            into = std::move(Inbox.front());
            Inbox.pop_front();
            startReading();
            return Received::Message;
        }
        return Gone ? Received::Closed : Received::Nothing;
    }

    void close() override {
        if (!Socket.next_layer().is_open())
            return;
        if (!Gone && Socket.is_open()) {
            bool closed = false;
            Socket.async_close(beast::websocket::close_code::normal,
                               [&closed](beast::error_code) { closed = true; });
            const auto deadline =
                Clock::now() + std::chrono::milliseconds(static_cast<int>(ClosingSeconds * 1000));
            runUntil([&] { return closed && !Reading; }, deadline);
        }
        Gone = true;
        beast::error_code ignored;
        Socket.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
        Socket.next_layer().close(ignored);
        Io.poll(); // let a pending read end
    }
};

// A silent or slow peer cannot hold up the WebSocket handshake for long.
void limitBlockingReads(tcp::socket& socket, int seconds) {
    timeval limit{seconds, 0};
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

void prepare(WebSocketLink& link) {
    link.Socket.next_layer().set_option(tcp::no_delay(true));
    link.Socket.binary(true);
    link.Socket.read_message_max(MaxMessageBytes);
    link.Socket.auto_fragment(false);
}

} // namespace

std::unique_ptr<Transport> waitForGuest(unsigned short port,
                                        const std::function<void(unsigned short)>& listening,
                                        std::string& problem) {
    auto link = std::make_unique<WebSocketLink>();
    beast::error_code failure;
    tcp::acceptor acceptor(link->Io);
    const tcp::endpoint where(tcp::v4(), port);
    if (acceptor.open(where.protocol(), failure) ||
        acceptor.set_option(tcp::acceptor::reuse_address(true), failure) ||
        acceptor.bind(where, failure) || acceptor.listen(4, failure)) {
        problem = "cannot listen on port " + std::to_string(port) + ": " + failure.message();
        return nullptr;
    }
    listening(acceptor.local_endpoint().port());
    for (;;) {
        tcp::socket& socket = link->Socket.next_layer();
        if (acceptor.accept(socket, failure)) {
            problem = "cannot take a connection: " + failure.message();
            return nullptr;
        }
        limitBlockingReads(socket, HandshakeSeconds);
        link->Socket.accept(failure);
        if (!failure) {
            limitBlockingReads(socket, 0);
            prepare(*link);
            return link;
        }
        // Not a game: wait for the next connection.
        beast::error_code ignored;
        socket.close(ignored);
    }
}

std::unique_ptr<Transport> connectToGame(std::string_view address, std::string& problem) {
    std::string rest(address), path = "/";
    if (rest.rfind("ws://", 0) == 0)
        rest = rest.substr(5);
    if (const std::size_t slash = rest.find('/'); slash != std::string::npos) {
        path = rest.substr(slash);
        rest = rest.substr(0, slash);
    }
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == rest.size()) {
        problem = "'" + std::string(address) + "' is not an address: give HOST:PORT";
        return nullptr;
    }
    const std::string hostName = rest.substr(0, colon), port = rest.substr(colon + 1);
    auto link = std::make_unique<WebSocketLink>();
    beast::error_code failure;
    tcp::resolver resolver(link->Io);
    const auto found = resolver.resolve(hostName, port, failure);
    if (!failure)
        asio::connect(link->Socket.next_layer(), found, failure);
    if (!failure) {
        limitBlockingReads(link->Socket.next_layer(), HandshakeSeconds);
        link->Socket.handshake(rest, path, failure);
    }
    if (failure) {
        problem = "cannot reach " + std::string(address) + ": " + failure.message();
        return nullptr;
    }
    limitBlockingReads(link->Socket.next_layer(), 0);
    prepare(*link);
    return link;
}

} // namespace net
