// The relay, live: a relay runs in this process on 127.0.0.1 and each input is a short
// conversation with it: raw bytes, a request line and headers, or a handshake and then frames
// (valid-looking or not, declared longer than they are, in fragments, control frames) from one
// game or from both players of a room. Once the input is sent and this side has shut its sending
// half, the relay must close every connection within a deadline, and it must still give a room
// now and then: no crash, no hang.
#include <arpa/inet.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fuzz_support.hpp"
#include "relay/relay_server.hpp"

namespace {

constexpr int DeadlineMs = 5000;

unsigned short relayPort() {
    static const unsigned short port = [] {
        std::promise<unsigned short> listening;
        std::future<unsigned short> bound = listening.get_future();
        std::thread([&listening] {
            relay::RelayStart start;
            start.Port = 0;
            start.StopOnSignals = false;
            start.Loops = 2; // joins handed from one loop to the other
            start.Limits.RoomsPerAddress = 100000;
            start.Limits.ConnectionsPerAddress = 100000;
            start.Limits.WrongCodesBurst = 1e12; // one address sends every input
            start.Limits.WrongCodesPerSecond = 1e12;
            start.Listening = [&listening](const relay::Serving& serving) {
                listening.set_value(serving.Port);
            };
            std::string problem;
            if (!relay::runRelay(start, problem))
                fuzz_support::fault("the relay did not start: " + problem);
        }).detach();
        return bound.get();
    }();
    return port;
}

struct Link {
    Link() = default;
    Link(Link&& other) noexcept : Socket(std::exchange(other.Socket, -1)) {}
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    Link& operator=(Link&&) = delete;
    int Socket = -1;
    ~Link() {
        if (Socket >= 0)
            ::close(Socket);
    }
};

// poll, again when a signal interrupts it.
int waitFor(pollfd& ready, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const int got = ::poll(&ready, 1, ms);
        if (got >= 0 || errno != EINTR)
            return got;
        ms = static_cast<int>(
            std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                          deadline - std::chrono::steady_clock::now())
                                          .count()));
    }
}

// Each connection from an address of its own in 127.1/16: thousands a second, each leaving its
// port in TIME_WAIT as this side ends first, would use up the ports of one address.
void open(Link& link) {
    static std::uint32_t next = 0;
    const std::uint32_t host = next++ % (254 * 254);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr =
        htonl((127U << 24) | (1U << 16) | ((1 + host / 254) << 8) | (1 + host % 254));
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(relayPort());
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    link.Socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (link.Socket < 0 ||
        ::bind(link.Socket, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0)
        fuzz_support::fault(std::string("cannot make a connection: ") + std::strerror(errno));
    if (::connect(link.Socket, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0)
        return;
    // Interrupted (libFuzzer's timer), the connection goes on being made.
    int failure = errno;
    pollfd made{link.Socket, POLLOUT, 0};
    socklen_t length = sizeof failure;
    if (failure == EINTR && waitFor(made, DeadlineMs) > 0)
        ::getsockopt(link.Socket, SOL_SOCKET, SO_ERROR, &failure, &length);
    if (failure != 0)
        fuzz_support::fault(std::string("cannot connect to the relay: ") + std::strerror(failure));
}

void sendBytes(const Link& link, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        pollfd ready{link.Socket, POLLOUT, 0};
        if (waitFor(ready, DeadlineMs) <= 0)
            return; // the relay does not read: its deadlines see to that
        const ssize_t sent =
            ::send(link.Socket, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno != EAGAIN && errno != EINTR)
            return; // closed by the relay
        at += sent > 0 ? static_cast<std::size_t>(sent) : 0;
    }
}

// What comes within `ms`, until `done` holds; false when the connection ended.
template <typename Done> bool readUntil(const Link& link, std::string& into, int ms, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char buffer[65536];
    while (!done(into)) {
        const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              deadline - std::chrono::steady_clock::now())
                                              .count());
        pollfd ready{link.Socket, POLLIN, 0};
        if (left <= 0 || waitFor(ready, left) <= 0)
            return true;
        const ssize_t got = ::recv(link.Socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (got > 0)
            into.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

std::string upgradeRequest(const std::string& path) {
    return "GET " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
}

// The handshake; what came after the relay's answer.
std::string handshake(const Link& link, const std::string& path) {
    sendBytes(link, upgradeRequest(path));
    std::string answer;
    readUntil(link, answer, DeadlineMs,
              [](const std::string& got) { return got.find("\r\n\r\n") != std::string::npos; });
    const std::size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

// A client's frame from the input: flags and opcode, a length (true, or declared longer), a mask.
std::string frameFrom(FuzzedDataProvider& input) {
    const std::uint8_t first = input.ConsumeIntegral<std::uint8_t>();
    const bool masked = input.ConsumeProbability<float>() < 0.95F;
    const std::string payload = input.ConsumeRandomLengthString(20000);
    std::uint64_t declared = payload.size();
    if (input.ConsumeProbability<float>() < 0.1F)
        declared = input.ConsumeIntegral<std::uint64_t>();
    std::string frame(1, static_cast<char>(first));
    const char mask = masked ? static_cast<char>(0x80) : 0;
    if (declared < 126) {
        frame += static_cast<char>(mask | static_cast<char>(declared));
    } else if (declared < 65536) {
        frame += static_cast<char>(mask | 126);
        frame += static_cast<char>(declared >> 8);
        frame += static_cast<char>(declared & 0xFF);
    } else {
        frame += static_cast<char>(mask | 127);
        for (int i = 7; i >= 0; --i)
            frame += static_cast<char>((declared >> (8 * i)) & 0xFF);
    }
    const std::uint32_t key = input.ConsumeIntegral<std::uint32_t>();
    const char keyBytes[4] = {static_cast<char>(key >> 24), static_cast<char>(key >> 16),
                              static_cast<char>(key >> 8), static_cast<char>(key)};
    if (masked)
        frame.append(keyBytes, 4);
    for (std::size_t i = 0; i < payload.size(); ++i)
        frame += masked ? static_cast<char>(payload[i] ^ keyBytes[i % 4]) : payload[i];
    return frame;
}

// The room's code from the relay's first message to its creator ("room CODE", a text frame).
std::string roomCode(const Link& creator, std::string early) {
    readUntil(creator, early, DeadlineMs, [](const std::string& got) { return got.size() >= 17; });
    if (early.size() < 17 || early.compare(2, 5, "room ") != 0)
        return {};
    return early.substr(7, 10);
}

void talk(FuzzedDataProvider& input, std::vector<Link>& links) {
    std::string ignored;
    while (input.remaining_bytes() > 0) {
        const Link& link = links[input.ConsumeIntegralInRange<std::size_t>(0, links.size() - 1)];
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            sendBytes(link, input.ConsumeRandomLengthString(4096));
            break;
        case 1:
            ignored.clear();
            readUntil(link, ignored, 1, [](const std::string&) { return false; });
            break;
        default:
            sendBytes(link, frameFrom(input));
            break;
        }
    }
}

// Shuts this side's sending half and waits for the relay to close the connection.
void mustBeClosed(const Link& link) {
    ::shutdown(link.Socket, SHUT_WR);
    std::string rest;
    const auto start = std::chrono::steady_clock::now();
    while (readUntil(link, rest, DeadlineMs, [](const std::string&) { return false; })) {
        rest.clear();
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(2 * DeadlineMs))
            fuzz_support::fault("the relay did not close a connection");
    }
}

void stillGivesRooms() {
    Link link;
    open(link);
    if (roomCode(link, handshake(link, "/new")).empty())
        fuzz_support::fault("the relay gave no room");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static long inputs = 0;
    FuzzedDataProvider input(data, size);
    std::vector<Link> links(1);
    open(links[0]);
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: // anything at all
        break;
    case 1: // a request of its own
        sendBytes(links[0], input.ConsumeRandomLengthString(2048) + "\r\n\r\n");
        break;
    case 2: // one game, or a path of any kind
        handshake(links[0], input.ConsumeBool() ? "/new" : input.ConsumeRandomLengthString(64));
        break;
    default: { // both players of a room
        const std::string code = roomCode(links[0], handshake(links[0], "/new"));
        links.emplace_back();
        open(links[1]);
        handshake(links[1], "/join/" + code);
        break;
    }
    }
    talk(input, links);
    for (const Link& link : links)
        mustBeClosed(link);
    if (++inputs % 64 == 0)
        stillGivesRooms();
    return 0;
}
