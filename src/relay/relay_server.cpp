#include "relay/relay_server.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cerrno>
#include <chrono>
#include <csignal>

#include "relay/connection.hpp"
#include "relay/descriptor_limit.hpp"

namespace relay {

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using std::chrono::milliseconds;

constexpr milliseconds FirstBackOff{10}, LongestBackOff{1000};
constexpr std::size_t TrimAfterBytes = std::size_t{1024} * 1024; // freed since the last look

struct Listener {
    Listener(asio::io_context& io, RelayLoop& loop) : Acceptor(io), Pause(io), Loop(loop) {}
    tcp::acceptor Acceptor;
    asio::steady_timer Pause;
    RelayLoop& Loop;
    milliseconds BackOff{0};
};

bool outOfDescriptors(const boost::system::error_code& failure) {
    const int code = failure.value();
    return failure.category() == boost::system::system_category() &&
           (code == EMFILE || code == ENFILE || code == ENOBUFS || code == ENOMEM);
}

void acceptNext(Listener& listener);

// No descriptor for the next connection: the one that has waited longest without a room makes
// way, and accepting waits a little longer each time until descriptors come back.
void backOff(Listener& listener) {
    noteRefusal(listener.Loop.Log, Why::OutOfDescriptors, "", secondsNow());
    makeWay(listener.Loop);
    listener.BackOff = std::clamp(2 * listener.BackOff, FirstBackOff, LongestBackOff);
    listener.Pause.expires_after(listener.BackOff);
    listener.Pause.async_wait([&listener](boost::system::error_code failure) {
        if (!failure)
            acceptNext(listener);
    });
}

void acceptNext(Listener& listener) {
    listener.Acceptor.async_accept(
        [&listener](boost::system::error_code failure, tcp::socket socket) {
            if (failure == asio::error::operation_aborted || !listener.Acceptor.is_open())
                return;
            if (outOfDescriptors(failure))
                return backOff(listener);
            listener.BackOff = milliseconds{0};
            if (!failure)
                takeConnection(listener.Loop, std::move(socket));
            acceptNext(listener);
        });
}

// Once a second: the log's counts, the addresses whose wrong codes are forgotten, and memory
// handed back to the system after much was freed.
struct Housekeeping {
    Housekeeping(asio::io_context& io, RelayLoop& loop) : Timer(io), Loop(loop) {}
    asio::steady_timer Timer;
    RelayLoop& Loop;
    std::size_t MostUsed = 0;
};

void keepHouse(Housekeeping& house) {
    house.Timer.expires_after(std::chrono::seconds(1));
    house.Timer.async_wait([&house](boost::system::error_code failure) {
        if (failure)
            return;
        const double now = secondsNow();
        sayUnsaid(house.Loop.Log, now);
        forgetSettled(house.Loop.Guesses, now);
        const std::size_t used = house.Loop.Memory.Used.load();
        house.MostUsed = std::max(house.MostUsed, used);
#if defined(__GLIBC__)
        if (house.MostUsed > used + TrimAfterBytes) {
            malloc_trim(0);
            house.MostUsed = used;
        }
#endif
        keepHouse(house);
    });
}

bool listen(tcp::acceptor& acceptor, unsigned short port, std::string& problem) {
    const tcp::endpoint where(tcp::v4(), port);
    boost::system::error_code failure;
    if (acceptor.open(where.protocol(), failure) ||
        acceptor.set_option(tcp::acceptor::reuse_address(true), failure) ||
        acceptor.bind(where, failure) || acceptor.listen(1024, failure)) {
        problem = "cannot listen on port " + std::to_string(port) + ": " + failure.message();
        return false;
    }
    return true;
}

} // namespace

bool runRelay(const RelayStart& start, std::string& problem) {
    asio::io_context io(1);
    const Descriptors descriptors = raiseDescriptorLimit();
    MemoryBudget memory(start.Limits.MemoryBytes);
    RefusalLog log([&start](std::string_view line) {
        if (start.Log)
            start.Log(line);
    });
    RelayLoop loop(io, start.Limits, memory, connectionCap(start.Limits.Connections, descriptors),
                   log);
    Listener listener(io, loop);
    if (!listen(listener.Acceptor, start.Port, problem))
        return false;
    Housekeeping house(io, loop);
    asio::signal_set signals(io);
    asio::steady_timer ending(io);
    if (start.StopOnSignals) {
        signals.add(SIGINT);
        signals.add(SIGTERM);
        signals.async_wait([&](boost::system::error_code failure, int) {
            if (failure)
                return;
            boost::system::error_code ignored;
            listener.Acceptor.close(ignored);
            listener.Pause.cancel();
            house.Timer.cancel();
            closeEveryone(loop, false);
            ending.expires_after(std::chrono::duration_cast<asio::steady_timer::duration>(
                std::chrono::duration<double>(start.Limits.CloseSeconds)));
            ending.async_wait([&io](boost::system::error_code) { io.stop(); });
        });
    }
    if (start.Listening)
        start.Listening(
            {listener.Acceptor.local_endpoint().port(), loop.ConnectionCap, descriptors.Limit});
    acceptNext(listener);
    keepHouse(house);
    io.run();
    // What is left ends here, while the loop it counts itself in is still there.
    closeEveryone(loop, true);
    io.restart();
    io.poll();
    return true;
}

} // namespace relay
