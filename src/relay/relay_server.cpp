#include "relay/relay_server.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

#include "relay/connection.hpp"
#include "relay/descriptor_limit.hpp"
#include "relay/room_code.hpp"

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

// The descriptors are the whole process's: when this loop has no one meeting, the next loop that
// has makes way (each loop closes its own connections).
void makeWayAnywhere(RelayLoop& loop) {
    if (makeWay(loop))
        return;
    const std::vector<RelayLoop*>& loops = loop.Shared.Loops;
    for (std::size_t step = 1; step < loops.size(); ++step) {
        RelayLoop& other = *loops[(loop.Index + step) % loops.size()];
        asio::post(other.Io, [&other] { makeWay(other); });
        if (step >= 2)
            return; // a few at a time; the next back-off asks again
    }
}

// No descriptor for the next connection: the one that has waited longest without a room makes
// way, and accepting waits a little longer each time until descriptors come back.
void backOff(Listener& listener) {
    noteRefusal(listener.Loop.Shared, Why::OutOfDescriptors, "", secondsNow());
    makeWayAnywhere(listener.Loop);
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
        keepShared(house.Loop.Shared, secondsNow());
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

using ReusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

// Several loops listen on one port, each with its own socket; `shared` when there are several.
bool listen(tcp::acceptor& acceptor, unsigned short port, bool shared, std::string& problem) {
    const tcp::endpoint where(tcp::v4(), port);
    boost::system::error_code failure;
    if (acceptor.open(where.protocol(), failure) ||
        acceptor.set_option(tcp::acceptor::reuse_address(true), failure) ||
        (shared && acceptor.set_option(ReusePort(true), failure)) ||
        acceptor.bind(where, failure) || acceptor.listen(1024, failure)) {
        problem = "cannot listen on port " + std::to_string(port) + ": " + failure.message();
        return false;
    }
    return true;
}

// The port the loops will share, when it is free: a socket without SO_REUSEPORT cannot bind
// where another relay's loops listen, so two relays never share one port unknowingly.
bool freePort(unsigned short& port, std::string& problem) {
    asio::io_context io(1);
    tcp::acceptor probe(io);
    if (!listen(probe, port, false, problem))
        return false;
    port = probe.local_endpoint().port();
    return true;
}

// One loop: its context, its listener, its ending.
struct LoopRun {
    LoopRun(const RelayLimits& limits, MemoryBudget& memory, RelayShared& shared, std::size_t index)
        : Io(1), Loop(Io, limits, memory, shared, index), Listening(Io, Loop), House(Io, Loop),
          Ending(Io) {}
    asio::io_context Io;
    RelayLoop Loop;
    Listener Listening;
    Housekeeping House;
    asio::steady_timer Ending;
};

// Every connection is told, then the loop ends once they are closed or the time is up.
void stopLoop(LoopRun& run, double closeSeconds) {
    boost::system::error_code ignored;
    run.Loop.Stopping = true;
    run.Listening.Acceptor.close(ignored);
    run.Listening.Pause.cancel();
    run.House.Timer.cancel();
    closeEveryone(run.Loop, false);
    run.Ending.expires_after(std::chrono::duration_cast<asio::steady_timer::duration>(
        std::chrono::duration<double>(closeSeconds)));
    run.Ending.async_wait([&run](boost::system::error_code) { run.Io.stop(); });
}

void serve(LoopRun& run) {
    acceptNext(run.Listening);
    if (run.Loop.Index == 0)
        keepHouse(run.House);
    run.Io.run();
    // What is left ends here, while the loop it counts itself in is still there.
    closeEveryone(run.Loop, true);
    run.Io.restart();
    run.Io.poll();
}

} // namespace

bool runRelay(const RelayStart& start, std::string& problem) {
    const std::size_t loops = std::clamp<std::size_t>(start.Loops, 1, MostLoops);
    const Descriptors descriptors = raiseDescriptorLimit();
    MemoryBudget memory(start.Limits.MemoryBytes);
    RefusalLog log([&start](std::string_view line) {
        if (start.Log)
            start.Log(line);
    });
    RelayShared shared(connectionCap(start.Limits.Connections, descriptors),
                       start.Limits.ConnectionsPerAddress, log);
    shared.CodePrefix = start.CodePrefix;
    std::vector<std::unique_ptr<LoopRun>> runs;
    for (std::size_t i = 0; i < loops; ++i) {
        runs.push_back(std::make_unique<LoopRun>(start.Limits, memory, shared, i));
        shared.Loops.push_back(&runs.back()->Loop);
    }
    unsigned short port = start.Port;
    if (loops > 1 && !freePort(port, problem))
        return false;
    for (const std::unique_ptr<LoopRun>& run : runs)
        if (!listen(run->Listening.Acceptor, port, loops > 1, problem))
            return false;
    asio::signal_set signals(runs[0]->Io);
    if (start.StopOnSignals) {
        signals.add(SIGINT);
        signals.add(SIGTERM);
        signals.async_wait([&](boost::system::error_code failure, int) {
            if (failure)
                return;
            for (const std::unique_ptr<LoopRun>& run : runs)
                asio::post(run->Io,
                           [&run = *run, &start] { stopLoop(run, start.Limits.CloseSeconds); });
        });
    }
    if (start.Listening)
        start.Listening({runs[0]->Listening.Acceptor.local_endpoint().port(), loops,
                         shared.ConnectionCap, descriptors.Limit});
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < loops; ++i)
        threads.emplace_back([&run = *runs[i]] { serve(run); });
    serve(*runs[0]);
    for (std::thread& thread : threads)
        thread.join();
    return true;
}

} // namespace relay
