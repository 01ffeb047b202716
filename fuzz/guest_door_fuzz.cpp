// The host's door, listening on 127.0.0.1, against what any connection sends: random bytes after
// a WebSocket request with the game's code, with a wrong one, or with none, as they are or in
// frames. Every connection is refused in a line, or handed on as the guest, within its deadline,
// and the door goes on taking the next.
#include <fuzzer/FuzzedDataProvider.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "fuzz_support.hpp"
#include "links/websocket/guest_door.hpp"

namespace {

constexpr const char* Code = "ABCDEFGHJK";
// Short, so that an input which sends nothing costs the fuzzer only a moment.
constexpr double StrangerSeconds = 0.3;

// Opens the door once and notes each refusal by the address it came from. Refused is declared
// before Opened, so the map is there before the callback can write to it and outlives the door.
struct Door {
    Door() {
        std::string problem;
        if (!Opened.open(problem))
            fuzz_support::fault(problem);
    }
    std::map<std::string, std::string> Refused; // from, why
    // Port 0 lets the system choose a free one, read back through port().
    net::GuestDoor Opened{{"127.0.0.1", 0, Code, StrangerSeconds},
                          [this](const std::string& from, const std::string& reason) {
                              fuzz_support::expect(!reason.empty(), "a refusal says no reason");
                              Refused[from] = reason;
                          }};
};

// One door serves all inputs of the process, so whatever an earlier connection did to it is still
// there for the next.
Door& theDoor() {
    static Door door;
    return door;
}

std::string request(const std::string& path) {
    return "GET " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
}

// One binary frame as a client sends it, masked with a zero mask.
std::string frame(const std::string& payload) {
    // 0x82 marks a final frame with the binary opcode.
    std::string out = "\x82";
    // Lengths up to 125 fit in the second byte beside the mask bit 0x80. Longer ones put 126 there
    // and two bytes after it, high byte first: 300 becomes 0x01 0x2C. The payload must therefore
    // stay below 65536.
    if (payload.size() < 126) {
        out += static_cast<char>(0x80 | payload.size());
    } else {
        out += static_cast<char>(0x80 | 126);
        out += static_cast<char>(payload.size() >> 8);
        out += static_cast<char>(payload.size() & 0xff);
    }
    // Masking is an exclusive or, so four zero bytes leave the payload as it is.
    return out + std::string(4, '\0') + payload;
}

int connectTo(unsigned short port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s < 0 || connect(s, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0)
        fuzz_support::fault("the door cannot be reached");
    return s;
}

// This side's own address and port, which is how the door names the connection in its refusals and
// arrivals.
std::string localAddress(int s) {
    sockaddr_in here{};
    socklen_t length = sizeof here;
    getsockname(s, reinterpret_cast<sockaddr*>(&here), &length);
    return "127.0.0.1:" + std::to_string(ntohs(here.sin_port));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Door& door = theDoor();
    FuzzedDataProvider data(bytes, size);
    std::string sent;
    // An empty input draws 0 and sends nothing, leaving a silent connection for the deadline to
    // end.
    switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 1:
        sent = request(std::string("/") + Code);
        break;
    case 2:
        sent = request("/" + data.ConsumeRandomLengthString(12));
        break;
    case 3:
        // The literal is split because "\x03" followed directly by "1" would be read as one longer
        // hex escape.
        sent = request(std::string("/join/") + Code) + frame("\x01\x01\x03"
                                                             "1.0");
        break;
    default:
        break;
    }
    const bool framed = data.ConsumeBool();
    const bool ending = data.ConsumeBool();
    const std::string rest = data.ConsumeRemainingBytesAsString();
    // The cut at 60000 keeps the length within the two bytes frame() writes.
    sent += framed ? frame(rest.substr(0, 60000)) : rest;

    const int s = connectTo(door.Opened.port());
    const std::string from = localAddress(s);
    for (std::size_t at = 0; at < sent.size();) {
        // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a door that
        // has already closed into an error here instead of a signal that ends the process.
        const ssize_t wrote = send(s, sent.data() + at, sent.size() - at, MSG_NOSIGNAL);
        if (wrote <= 0)
            break;
        at += static_cast<std::size_t>(wrote);
    }
    if (ending)
        shutdown(s, SHUT_WR);
    std::optional<net::Arrival> guest;
    // 200 looks of 0.02 s come to about 4 s, well past the 0.3 s a stranger is given.
    for (int look = 0; look < 200 && !door.Refused.count(from); ++look) {
        guest = door.Opened.nextGuest(0.02);
        // Only an arrival from this connection counts; another is dropped and the looking goes on.
        if (guest && guest->From == from)
            break;
        guest.reset();
    }
    close(s);
    fuzz_support::expect(guest || door.Refused.count(from),
                         "a connection was neither refused nor let in past its deadline");
    // The system may give the same port to a later connection, which an old entry would make look
    // refused.
    door.Refused.erase(from);
    return 0;
}
